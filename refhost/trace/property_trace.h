// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reference host's property functions: they pass each call on to the
// engine (the built-in simulated one or a board's backend) and keep a record
// of it, which the host prints as the trace, as text or as JSON Lines.
#ifndef OUTPORTS_AUDIO_REFHOST_PROPERTY_TRACE_H
#define OUTPORTS_AUDIO_REFHOST_PROPERTY_TRACE_H

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/simulated_engine.h"
#include "outports_audio.h"

namespace refhost {

struct PropertyCall {
    bool isWrite;
    uint32_t module;
    uint32_t property;
    uint32_t size;
    Bytes payload; // sent by a write; filled by a read, empty when the read failed
    Status status;
};

class TracedAccess {
  public:
    explicit TracedAccess(const OutportsAudioPropertyAccess &next) : next_(next) {}

    // The access record to hand to OutportsAudioApplyOptions; its context is
    // this object, so it must outlive the Apply call.
    OutportsAudioPropertyAccess access();
    const std::vector<PropertyCall> &calls() const { return calls_; }

  private:
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size);
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size);

    OutportsAudioPropertyAccess next_;
    std::vector<PropertyCall> calls_;
};

// A property's value as the trace shows it: module, property number and name,
// size, the payload in hex and its decoded fields. Shared with --show-state.
std::string propertyValueText(uint32_t module, uint32_t property, uint32_t size,
                              const Bytes &payload);
// The same as JSON members: module, moduleName, property, propertyName, size,
// payload and fields.
nlohmann::ordered_json propertyValueObject(uint32_t module, uint32_t property, uint32_t size,
                                           const Bytes &payload);

// One line of the text trace, without its line end.
std::string traceLine(const PropertyCall &call);
// One object of the JSON trace; number counts the calls from 1.
nlohmann::ordered_json traceObject(const PropertyCall &call, size_t number);

} // namespace refhost

#endif
