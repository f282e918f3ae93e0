// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the checks of --check-backend share: their findings, a session with
// the backend, and Apply of a reference line with every call recorded.
#ifndef OUTPORTS_AUDIO_REFHOST_CHECK_SESSION_H
#define OUTPORTS_AUDIO_REFHOST_CHECK_SESSION_H

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"
#include "catalog/reference_lines.h"
#include "engine/backend.h"
#include "trace/property_trace.h"

namespace refhost {

enum class Verdict { Passed, Failed, Warning };

struct Finding {
    Verdict verdict;
    std::string text;
};

// What a check is given and what it finds, one finding per line of output.
struct CheckRun {
    BackendChoice choice;
    bool probeSizes = false;
    std::vector<Finding> findings;

    void pass(const std::string &text) { findings.push_back({Verdict::Passed, text}); }
    void fail(const std::string &text) { findings.push_back({Verdict::Failed, text}); }
    void warn(const std::string &text) { findings.push_back({Verdict::Warning, text}); }
};

// The calls that Apply of a reference line made, each with the status that
// the engine answered.
struct AppliedLine {
    Status result;
    std::vector<PropertyCall> calls;
};

// Parses line with the library and applies it to engine. With acceptWrites,
// Apply is told StatusOk for a write that the engine refused, so that it goes
// on to make every payload it would make; calls keeps the engine's status.
AppliedLine applyReferenceLine(const OutportsAudioPropertyAccess &engine, const ReferenceLine &line,
                               bool acceptWrites);

// The last payload written to each property, in the order of first writes.
std::vector<PropertyCall> lastWrites(const std::vector<PropertyCall> &calls);
// The same for each value an engine keeps: each index of a property whose
// payload names its own index (a channel, a GPIO, a pin) has its own.
std::vector<PropertyCall> lastWritesOfEachIndex(const std::vector<PropertyCall> &calls);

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

// Why engine seems absent: its first call in applied was refused ("engine 1
// does not answer: 4200 opening write ... answers StatusBadParameter (1)").
// Empty when it answered.
std::string silentEngine(const AppliedLine &applied, int32_t engine);

// "4193 volume on engine 0", for the lines of the checks.
std::string propertyLabel(uint32_t module, uint32_t property);

// The same with the index of an indexed property: "4193 volume on engine 0, channel 3".
std::string valueLabel(const PropertyCall &written);

// "channel 11 gain: written 0x..., read 0x..." for the fields that differ.
std::string fieldDifferences(const PropertyCall &written, const PropertyCall &read);

// "sampleFrequency=48000 ..." for the decoded fields of a call's payload.
std::string fieldsText(const PropertyCall &call);

// The statusName of status, with its number.
std::string statusText(Status status);

} // namespace refhost

#endif
