// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "catalog/payload_format.h"
#include "catalog/status_names.h"
#include "common/injected_failure.h"
#include "engine/property_read.h"
#include "trace/last_writes.h"

namespace refhost {
namespace {

// What fills a read's buffer before the engine answers: a value no payload
// of the catalogue is likely to hold in every byte.
constexpr uint8_t readPattern = 0xA5;

// Tells Apply StatusOk for a write that the engine refused and the check
// passes over; the trace below it keeps the engine's status. Reads pass
// through as they are answered.
class PassingOverRefusals {
  public:
    // The access is copied, but run is kept as a pointer and must outlive this object. A null run
    // means that no refusal counts as declared.
    PassingOverRefusals(const OutportsAudioPropertyAccess &next, bool acceptWrites,
                        const CheckRun *run)
        : next_(next), acceptWrites_(acceptWrites), run_(run) {}

    // The context handed out is this object's own address, so the object must stay alive and in
    // place for as long as the access is in use.
    OutportsAudioPropertyAccess access() {
        return {reinterpret_cast<uintptr_t>(this), setProperty, getProperty};
    }
    // Counts only refusals that the run declares. Those hidden by acceptWrites are not included.
    size_t refusalsPassedOver = 0;

  private:
    static PassingOverRefusals &self(uintptr_t context) {
        return *reinterpret_cast<PassingOverRefusals *>(context);
    }
    // The write goes to the next layer first, whatever is answered afterwards, so the engine sees
    // every payload and only the status on the way back to Apply changes.
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size) noexcept {
        PassingOverRefusals &passing = self(context);
        const Status status =
            passing.next_.setProperty(passing.next_.context, module, property, value, size);
        // Tested before the declared refusals, so with acceptWrites a declared refusal is passed
        // over without being counted.
        if (status == StatusOk || passing.acceptWrites_) {
            return StatusOk;
        }
        // A declared refusal is the board's, not a fault: Apply goes on past it.
        if (passing.run_ != nullptr && passing.run_->refusal(property, true) != nullptr) {
            ++passing.refusalsPassedOver;
            return StatusOk;
        }
        return status;
    }
    // A refused read keeps its status even when the property is declared refused.
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size) noexcept {
        const PassingOverRefusals &passing = self(context);
        return passing.next_.getProperty(passing.next_.context, module, property, value, size);
    }

    OutportsAudioPropertyAccess next_;
    bool acceptWrites_;
    const CheckRun *run_;
};

} // namespace

// Builds the path Apply, PassingOverRefusals, TracedAccess, engine. The trace must lie below the
// layer that rewrites statuses; the other way round it would record StatusOk for writes that the
// engine refused.
AppliedLine applyReferenceLine(const OutportsAudioPropertyAccess &engine, const ReferenceLine &line,
                               bool acceptWrites, const CheckRun *run) {
    OutportsAudioOptions options;
    // A copy, because the parser takes pointers to writable characters while line is const. The
    // strings must not be moved or resized once argv points into them.
    std::vector<std::string> texts = line.args;
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    if (OutportsAudioInitOptions(&options) != StatusOk) {
        throw std::logic_error("the options record does not initialise");
    }
    const auto argc = static_cast<uint32_t>(argv.size());
    // The loop has no step of its own: the parser moves i past the arguments it has consumed.
    for (uint32_t i = 0; i < argc;) {
        if (OutportsAudioParseOptions(argc, argv.data(), &i, &options) != StatusOk) {
            throw std::logic_error(std::string("reference line ") + line.name + " does not parse");
        }
    }
    // Set after parsing, so that the line's engine holds whatever the arguments said.
    options.engineIndex = line.engine;
    TracedAccess traced(engine);
    PassingOverRefusals passing(traced.access(), acceptWrites, run);
    const OutportsAudioPropertyAccess access = passing.access();
    const Status result = OutportsAudioApplyOptions(&access, &options);
    // From a call that could not be recorded on, none reached the engine.
    if (!traced.recordingFailure().empty()) {
        throw std::runtime_error("the calls of reference line " + std::string(line.name) +
                                 " could not be recorded: " + traced.recordingFailure());
    }
    // The result is Apply's view after the rewriting, so it can be StatusOk while calls holds
    // refused writes. Judge the engine by the calls.
    return {result, traced.calls(), passing.refusalsPassedOver};
}

PropertyCall readValue(const OutportsAudioPropertyAccess &engine, uint32_t module,
                       const PropertyDescription &description, uint32_t index) {
    const PropertyRead read = readProperty(engine, module, description, index, readPattern);
    return {false, module, description.property, description.size, read.payload, read.status};
}

// The index comes from the written payload, so a write to channel 3 is read back at channel 3. A
// property that the catalogue does not have is read at the written size, with no index set.
PropertyCall readBack(const OutportsAudioPropertyAccess &engine, const PropertyCall &written) {
    const PropertyDescription *description = findProperty(written.module, written.property);
    if (description == nullptr) {
        return readAt(engine, written.module, written.property, written.size);
    }
    return readValue(engine, written.module, *description, writtenValueOf(written).index);
}

// The payload is kept only when the engine answers StatusOk. After a refusal it is empty, while
// size still tells what was asked for.
PropertyCall readAt(const OutportsAudioPropertyAccess &engine, uint32_t module, uint32_t property,
                    uint32_t size) {
    Bytes buffer(size, readPattern);
    const Status status = engine.getProperty(engine.context, module, property, buffer.data(), size);
    return {false, module, property, size, status == StatusOk ? buffer : Bytes(), status};
}

// The test for an empty payload is needed because all_of is true for an empty range, which would
// make a read of size 0 count as untouched.
bool untouchedByRead(const PropertyCall &read) {
    return read.status == StatusOk && !read.payload.empty() &&
           std::all_of(read.payload.begin(), read.payload.end(),
                       [](uint8_t byte) { return byte == readPattern; });
}

// Only the first call to the engine's module decides; calls to other modules are skipped, and a
// refusal after a first StatusOk does not make the engine silent. It works on the recorded
// statuses, so it also sees refusals that Apply was not told of.
std::string silentEngine(const AppliedLine &applied, int32_t engine) {
    const uint32_t module = engineModuleIdOf(engine);
    for (const PropertyCall &call : applied.calls) {
        if (call.module == module) {
            return call.status == StatusOk
                       ? ""
                       : moduleName(module) +
                             " does not answer: " + propertyLabel(call.module, call.property) +
                             " answers " + statusText(call.status);
        }
    }
    return moduleName(module) + " does not answer: Apply made no call to it";
}

// Without a catalogue entry the name is dropped and the number stands alone, as in "4193 on engine
// 0".
std::string propertyLabel(uint32_t module, uint32_t property) {
    const PropertyDescription *description = findProperty(module, property);
    return std::to_string(property) + (description ? std::string(" ") + description->name : "") +
           " on " + moduleName(module);
}

std::string valueLabel(const PropertyCall &written) {
    return subjectLabel(subjectOf(written));
}

// The index is added only when the catalogue describes the property, since the word for it
// ("channel") comes from the description.
std::string subjectLabel(const FindingSubject &subject) {
    const std::string label = propertyLabel(subject.module, subject.property);
    const PropertyDescription *description = findProperty(subject.module, subject.property);
    if (description == nullptr || !subject.index) {
        return label;
    }
    return label + ", " + indexName(*description) + " " + std::to_string(*subject.index);
}

FindingSubject subjectOf(const PropertyCall &call) {
    const PropertyDescription *description = findProperty(call.module, call.property);
    if (description == nullptr || !isIndexed(*description)) {
        return {call.module, call.property, std::nullopt};
    }
    return {call.module, call.property, writtenValueOf(call).index};
}

// The match is by property number and direction, not by module, so one declaration covers the
// property on every engine. The pointer is into request.refused and stays valid only as long as
// that list is unchanged.
const RefusedProperty *CheckRun::refusal(uint32_t property, bool isWrite) const {
    for (const RefusedProperty &refused : request.refused) {
        if (refused.property == property && callsMatch(refused.calls, isWrite)) {
            return &refused;
        }
    }
    return nullptr;
}

// When both directions are declared separately, the one for writes is returned.
const RefusedProperty *CheckRun::refusalOfEither(uint32_t property) const {
    const RefusedProperty *refused = refusal(property, true);
    return refused != nullptr ? refused : refusal(property, false);
}

std::string refusalText(const RefusedProperty &refused) {
    return "declared refused (--refused " + std::to_string(refused.property) +
           failedCallsSuffix(refused.calls) + ")";
}

// However many closes failed, the check gets one finding, with the text of the first: "2 of the
// check's 3 sessions ended with a failing close: ...". runCheck calls this after its catch, so a
// check that threw is judged as well.
void CheckRun::judgeCloses() {
    if (failedCloses == 0) {
        return;
    }
    fail(std::to_string(failedCloses) + " of the check's " + std::to_string(sessions) +
         (sessions == 1 ? " session" : " sessions") +
         " ended with a failing close: " + closeFailure);
}

// The calls are numbered across the check's sessions, as --verbose shows them.
CheckSession::CheckSession(CheckRun *run)
    : run_(run), backend_(run->request.backend),
      watched_(backend_.access(), static_cast<uint32_t>(run->calls.size() + 1)),
      traced_(watched_.access()) {
    // Reached only once the backend has opened, so an open that throws is not counted as a
    // session. The members are built in the order of their declaration, each wrapping the access
    // of the one before, and that order must be kept.
    ++run->sessions;
}

// Covers a session left without close, for example by an exception: its calls still reach the run.
// The flag keeps them from being added a second time after close.
CheckSession::~CheckSession() {
    if (!closed_) {
        run_->calls.insert(run_->calls.end(), traced_.calls().begin(), traced_.calls().end());
    }
}

// The flag is set and the calls are handed over before the backend closes, so a failing close
// loses no calls. Call it once only, as a second call would append the same calls again.
bool CheckSession::close() {
    closed_ = true;
    run_->calls.insert(run_->calls.end(), traced_.calls().begin(), traced_.calls().end());
    try {
        backend_.close();
        return true;
    } catch (const BackendCloseError &error) {
        // The old count is tested, so only the first failure's text is kept while every failure is
        // counted.
        if (run_->failedCloses++ == 0) {
            run_->closeFailure = error.what();
        }
        return false;
    }
}

// One field outside its tolerance is enough for Differs: with three differences, two of them
// tolerated, the result is Differs and all three are returned.
ReadComparison compareRead(const PropertyCall &written, const PropertyCall &read) {
    std::vector<FieldDifference> differences =
        payloadDifferences(written, read, AddressBytes::Compared);
    // Must come before the tolerance test, which is true for an empty list and would report
    // WithinTolerance for equal payloads.
    if (differences.empty()) {
        return {Comparison::Same, {}};
    }
    // A difference of the whole payload is within no tolerance.
    const bool allTolerated =
        std::all_of(differences.begin(), differences.end(),
                    [](const FieldDifference &difference) { return difference.withinTolerance; });
    return {allTolerated ? Comparison::WithinTolerance : Comparison::Differs,
            std::move(differences)};
}

std::string differencesText(const std::vector<FieldDifference> &differences) {
    return writtenReadText(differences, OffByShown::ForEveryNumber);
}

// Gives an empty string when the payload decodes to no fields.
std::string fieldsText(const PropertyCall &call) {
    std::string text;
    for (const DecodedField &field : decodePayload(call.module, call.property, call.payload)) {
        text += (text.empty() ? "" : " ") + field.name + "=" + field.text;
    }
    return text;
}

std::string statusText(Status status) {
    // "status 99" already says its number.
    return isNamedStatus(status) ? statusNameAndNumber(status) : statusName(status);
}

} // namespace refhost
