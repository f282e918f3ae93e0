// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the checks of --check-backend share: their findings, a session with
// the backend that records every call, and Apply of a reference line with
// every call recorded.
#ifndef OUTPORTS_AUDIO_REFHOST_CHECK_SESSION_H
#define OUTPORTS_AUDIO_REFHOST_CHECK_SESSION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"
#include "catalog/reference_lines.h"
#include "command_line/host_options.h"
#include "engine/backend.h"
#include "engine/call_in_flight.h"
#include "trace/property_trace.h"
#include "trace/value_difference.h"

namespace refhost {

// In this order in the JSON output's numbers (verdict, verdictName).
enum class Verdict { Passed, Failed, Warning, Skipped };

// A decoded field that reads back otherwise than it was written: expected is
// what was written, actual what was read.
using FieldDifference = ValueDifference;

// The value a finding is about: a property, and the index of an indexed one.
struct FindingSubject {
    uint32_t module;
    uint32_t property;
    std::optional<uint32_t> index;
};

struct Finding {
    Verdict verdict;
    std::string text;
    std::optional<FindingSubject> subject = std::nullopt;
    std::vector<FieldDifference> differences = {};
    std::vector<FindingSubject> compared = {}; // engines independent: what was compared
};

// What the user asked of the check.
struct CheckRequest {
    BackendChoice backend;
    bool probeSizes = false;
    bool verbose = false;
    bool json = false;
    std::vector<RefusedProperty> refused;
    // The library options given with --check-backend, and the engine they
    // are for: the board's own line. Empty: none.
    std::vector<std::string> boardLine;
    int32_t boardEngine = 0;
    // The name of the terminating signal that asks the checks to stop
    // ("SIGTERM"), or null; the run's signal handling gives it. Null: never.
    const char *(*stopSignal)() = nullptr;
};

// What a check is given and what it finds, one finding per line of output.
struct CheckRun {
    const CheckRequest &request;
    std::vector<Finding> findings = {};
    std::vector<PropertyCall> calls = {}; // every call of the check's sessions, in order
    const ReferenceLine *board = nullptr; // the board's own line, when one was given
    bool openRefused = false;             // no later check can run
    size_t sessions = 0;                  // opened by the check
    size_t failedCloses = 0;              // of them, those whose close failed
    std::string closeFailure = {};        // the first close's failure

    // One finding for the closes of the check that failed, if any did.
    void judgeCloses();

    void pass(const std::string &text) { add({Verdict::Passed, text}); }
    void fail(const std::string &text) { add({Verdict::Failed, text}); }
    void warn(const std::string &text) { add({Verdict::Warning, text}); }
    void skip(const std::string &text) { add({Verdict::Skipped, text}); }
    void add(Finding finding) { findings.push_back(std::move(finding)); }

    // The --refused that declares the calls of property in that direction;
    // null when none does.
    const RefusedProperty *refusal(uint32_t property, bool isWrite) const;
    // Either direction.
    const RefusedProperty *refusalOfEither(uint32_t property) const;
};

// "declared refused (--refused 4193:set)", the reason of a skip.
std::string refusalText(const RefusedProperty &refused);

// One session with the backend: opened by the constructor (which throws
// Refusal), every call recorded into the run and noted as the call in flight
// (engine/call_in_flight.h), numbered across the check's sessions. A close
// that fails is a FAIL finding of the check that ended it
// (CheckRun::judgeCloses); the other checks still run.
class CheckSession {
  public:
    explicit CheckSession(CheckRun *run);
    ~CheckSession();
    CheckSession(const CheckSession &) = delete;
    CheckSession &operator=(const CheckSession &) = delete;

    OutportsAudioPropertyAccess access() { return traced_.access(); }
    std::string backendName() const { return backend_.name(); }
    // Ends the session; true when close answered StatusOk.
    bool close();

  private:
    CheckRun *run_;
    Backend backend_;
    WatchedAccess watched_;
    TracedAccess traced_;
    bool closed_ = false;
};

// The calls that Apply of a reference line made, each with the status that
// the engine answered.
struct AppliedLine {
    Status result;
    std::vector<PropertyCall> calls;
    size_t refusalsPassedOver = 0; // declared refused writes told StatusOk
};

// Parses line with the library and applies it to engine. With acceptWrites,
// Apply is told StatusOk for a write that the engine refused, so that it goes
// on to make every payload it would make; without it, only for the writes
// that run declares refused (run may be null). calls keeps the engine's status,
// as the trace records it; a call that could not be recorded throws.
AppliedLine applyReferenceLine(const OutportsAudioPropertyAccess &engine, const ReferenceLine &line,
                               bool acceptWrites, const CheckRun *run = nullptr);

// The value a call goes to.
FindingSubject subjectOf(const PropertyCall &call);

// The tool's read of description's property at index (readProperty), every
// byte but the index holding a pattern, so that an answer that writes nothing
// shows.
PropertyCall readValue(const OutportsAudioPropertyAccess &engine, uint32_t module,
                       const PropertyDescription &description, uint32_t index = 0);

// The read of the value that written went to: its property, at the index its
// payload names.
PropertyCall readBack(const OutportsAudioPropertyAccess &engine, const PropertyCall &written);

// A read at size, any size, its buffer filled with the pattern.
PropertyCall readAt(const OutportsAudioPropertyAccess &engine, uint32_t module, uint32_t property,
                    uint32_t size);

// True when a read that answered StatusOk left every byte of its buffer as
// the pattern.
bool untouchedByRead(const PropertyCall &read);

// How a read compares with what was written: the same bytes, other bytes
// only in fields that lie within their tolerance, or other bytes.
enum class Comparison { Same, WithinTolerance, Differs };
struct ReadComparison {
    Comparison comparison;
    std::vector<FieldDifference> differences; // empty when Same
};
ReadComparison compareRead(const PropertyCall &written, const PropertyCall &read);

// Why engine seems absent: its first call in applied was refused ("engine 1
// does not answer: 4200 opening write ... answers StatusBadParameter (1)").
// Empty when it answered.
std::string silentEngine(const AppliedLine &applied, int32_t engine);

// "4193 volume on engine 0", for the lines of the checks.
std::string propertyLabel(uint32_t module, uint32_t property);

// The same with the index of an indexed property: "4193 volume on engine 0, channel 3".
std::string valueLabel(const PropertyCall &written);
std::string subjectLabel(const FindingSubject &subject);

// "channel 11 gain written 0x..., read 0x..., off by ..." for the fields of
// differences (writtenReadText), with the difference of every number.
std::string differencesText(const std::vector<FieldDifference> &differences);

// "sampleFrequency=48000 ..." for the decoded fields of a call's payload.
std::string fieldsText(const PropertyCall &call);

// "StatusBadValue (2)", as statusNameAndNumber; "status 99" alone for a
// status the library does not name.
std::string statusText(Status status);

} // namespace refhost

#endif
