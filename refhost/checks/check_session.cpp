// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_session.h"

#include <algorithm>
#include <stdexcept>

#include "catalog/status_names.h"
#include "engine/property_read.h"

namespace refhost {
namespace {

// What fills a read's buffer before the engine answers: a value no payload
// of the catalogue is likely to hold in every byte.
constexpr uint8_t readPattern = 0xA5;

// Passes each call on to the engine and keeps it with the engine's status.
class RecordingAccess {
  public:
    RecordingAccess(const OutportsAudioPropertyAccess &next, bool acceptWrites)
        : next_(next), acceptWrites_(acceptWrites) {}

    // The context is this object's own address, which self turns back into the recorder. The
    // recorder must therefore stay where it is, and alive, for as long as the returned access is
    // in use.
    OutportsAudioPropertyAccess access() {
        return {reinterpret_cast<uintptr_t>(this), setProperty, getProperty};
    }
    std::vector<PropertyCall> calls;

  private:
    static RecordingAccess &self(uintptr_t context) {
        return *reinterpret_cast<RecordingAccess *>(context);
    }
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size) {
        RecordingAccess &recorder = self(context);
        const Status status =
            recorder.next_.setProperty(recorder.next_.context, module, property, value, size);
        // The bytes are copied into the record, so it does not depend on the caller's buffer after
        // the call returns. A refused write keeps its payload too, next to the engine's real
        // status.
        const auto *bytes = static_cast<const uint8_t *>(value);
        recorder.calls.push_back(
            {true, module, property, size, Bytes(bytes, bytes + size), status});
        // Only the answer to the caller is changed; the record above already holds what the engine
        // said. getProperty has no such override, so Apply still sees real read failures.
        return recorder.acceptWrites_ ? Status{StatusOk} : status;
    }
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size) {
        RecordingAccess &recorder = self(context);
        const Status status =
            recorder.next_.getProperty(recorder.next_.context, module, property, value, size);
        const auto *bytes = static_cast<const uint8_t *>(value);
        // A failed read is recorded with an empty payload, since its buffer need not hold anything
        // the engine wrote.
        recorder.calls.push_back({false, module, property, size,
                                  status == StatusOk ? Bytes(bytes, bytes + size) : Bytes(),
                                  status});
        return status;
    }

    OutportsAudioPropertyAccess next_;
    bool acceptWrites_;
};

// The value a write goes to: its property, and the index an indexed one names.
struct WrittenValue {
    uint32_t module;
    uint32_t property;
    uint32_t index;
};

WrittenValue valueOf(const PropertyCall &write) {
    const PropertyDescription *description = findProperty(write.module, write.property);
    // indexOfPayload is called only when the payload has the catalogue's size, so that it never
    // looks for an index in a shorter one. Unknown properties, unindexed ones and payloads of
    // another size all count as index 0.
    const bool indexed = description != nullptr && isIndexed(*description) &&
                         write.payload.size() == description->size;
    return {write.module, write.property,
            indexed ? indexOfPayload(*description, write.payload.data()) : 0};
}

// The last write of each value that same tells apart, in the order of first writes.
template <typename Same>
std::vector<PropertyCall> lastWritesBy(const std::vector<PropertyCall> &calls, Same same) {
    // A later write replaces the earlier one in its place: A=1, B=2, A=3 gives A=3, B=2. Status
    // plays no part, so a refused write can replace an accepted one.
    std::vector<PropertyCall> writes;
    for (const PropertyCall &call : calls) {
        if (!call.isWrite) {
            continue;
        }
        const auto kept =
            std::find_if(writes.begin(), writes.end(),
                         [&](const PropertyCall &write) { return same(write, call); });
        if (kept == writes.end()) {
            writes.push_back(call);
        } else {
            *kept = call;
        }
    }
    return writes;
}

} // namespace

AppliedLine applyReferenceLine(const OutportsAudioPropertyAccess &engine, const ReferenceLine &line,
                               bool acceptWrites) {
    OutportsAudioOptions options;
    // The parser takes char pointers, which the const table cannot give, so the words are copied.
    // argv points into these strings, so texts must not be resized or altered once argv is filled.
    std::vector<std::string> texts = line.args;
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    if (OutportsAudioInitOptions(&options) != StatusOk) {
        throw std::logic_error("the options record does not initialise");
    }
    const auto argc = static_cast<uint32_t>(argv.size());
    // The loop has no step of its own: it relies on each successful parse moving i past the words
    // it used.
    for (uint32_t i = 0; i < argc;) {
        if (OutportsAudioParseOptions(argc, argv.data(), &i, &options) != StatusOk) {
            throw std::logic_error(std::string("reference line ") + line.name + " does not parse");
        }
    }
    // Set after parsing, so the row's engine replaces whatever the record held before.
    options.engineIndex = line.engine;
    RecordingAccess recorder(engine, acceptWrites);
    const OutportsAudioPropertyAccess access = recorder.access();
    const Status result = OutportsAudioApplyOptions(&access, &options);
    // With acceptWrites, result may be StatusOk although calls holds refused writes, so judge the
    // engine by the statuses in calls.
    return {result, recorder.calls};
}

// The index is ignored here: a volume write to channel 3 followed by one to channel 4 leaves only
// the latter. lastWritesOfEachIndex keeps both.
std::vector<PropertyCall> lastWrites(const std::vector<PropertyCall> &calls) {
    return lastWritesBy(calls, [](const PropertyCall &a, const PropertyCall &b) {
        return a.module == b.module && a.property == b.property;
    });
}

std::vector<PropertyCall> lastWritesOfEachIndex(const std::vector<PropertyCall> &calls) {
    return lastWritesBy(calls, [](const PropertyCall &a, const PropertyCall &b) {
        const WrittenValue one = valueOf(a);
        const WrittenValue other = valueOf(b);
        return one.module == other.module && one.property == other.property &&
               one.index == other.index;
    });
}

PropertyCall readValue(const OutportsAudioPropertyAccess &engine, uint32_t module,
                       const PropertyDescription &description, uint32_t index) {
    const PropertyRead read = readProperty(engine, module, description, index, readPattern);
    return {false, module, description.property, description.size, read.payload, read.status};
}

PropertyCall readBack(const OutportsAudioPropertyAccess &engine, const PropertyCall &written) {
    const PropertyDescription *description = findProperty(written.module, written.property);
    if (description == nullptr) {
        // Without a catalogue entry neither size nor index is known, so the read uses the size
        // that was written.
        return readAt(engine, written.module, written.property, written.size);
    }
    return readValue(engine, written.module, *description, valueOf(written).index);
}

PropertyCall readAt(const OutportsAudioPropertyAccess &engine, uint32_t module, uint32_t property,
                    uint32_t size) {
    Bytes buffer(size, readPattern);
    const Status status = engine.getProperty(engine.context, module, property, buffer.data(), size);
    return {false, module, property, size, status == StatusOk ? buffer : Bytes(), status};
}

bool untouchedByRead(const PropertyCall &read) {
    // The test for an empty payload is needed because std::all_of is true for an empty range.
    return read.status == StatusOk && !read.payload.empty() &&
           std::all_of(read.payload.begin(), read.payload.end(),
                       [](uint8_t byte) { return byte == readPattern; });
}

// The first call to the engine's module decides, and later ones are not looked at. Calls to other
// modules are skipped, and a list with no call to this module also counts as no answer.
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

std::string propertyLabel(uint32_t module, uint32_t property) {
    const PropertyDescription *description = findProperty(module, property);
    return std::to_string(property) + (description ? std::string(" ") + description->name : "") +
           " on " + moduleName(module);
}

std::string valueLabel(const PropertyCall &written) {
    const std::string label = propertyLabel(written.module, written.property);
    const PropertyDescription *description = findProperty(written.module, written.property);
    if (description == nullptr || !isIndexed(*description)) {
        return label;
    }
    return label + ", " + indexName(*description) + " " + std::to_string(valueOf(written).index);
}

std::string fieldDifferences(const PropertyCall &written, const PropertyCall &read) {
    // Both payloads are decoded and their fields compared by position, up to the shorter list.
    // When no texts differ, as when the read failed and has no payload to decode, the general
    // sentence is returned. It is also returned for equal payloads, so callers must have found a
    // difference first.
    const std::vector<DecodedField> sent =
        decodePayload(written.module, written.property, written.payload);
    const std::vector<DecodedField> got = decodePayload(read.module, read.property, read.payload);
    std::string text;
    for (size_t i = 0; i < sent.size() && i < got.size(); ++i) {
        if (sent[i].text != got[i].text) {
            text += (text.empty() ? "" : ", ") + sent[i].name + " written " + sent[i].text +
                    ", read " + got[i].text;
        }
    }
    return text.empty() ? "the payload differs" : text;
}

std::string fieldsText(const PropertyCall &call) {
    std::string text;
    for (const DecodedField &field : decodePayload(call.module, call.property, call.payload)) {
        text += (text.empty() ? "" : " ") + field.name + "=" + field.text;
    }
    return text;
}

std::string statusText(Status status) {
    const std::string name = statusName(status);
    const std::string number = std::to_string(status);
    // An unnamed value already shows its number, so "status 99" is not made into "status 99 (99)".
    // The comparison depends on the exact wording of statusName's fallback, and the two must
    // change together.
    return name == "status " + number ? name : name + " (" + number + ")";
}

} // namespace refhost
