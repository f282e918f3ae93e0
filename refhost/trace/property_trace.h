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

#include "engine/fault_injection.h"
#include "engine/simulated_engine.h"
#include "outports_audio.h"
#include "trace/call_reasons.h"

namespace refhost {

struct PropertyCall {
    bool isWrite;
    uint32_t module;
    uint32_t property;
    uint32_t size;
    Bytes payload; // sent by a write; filled by a read, empty when the read failed
    Status status;
    bool injected = false; // answered by --fail, not by the engine
    CallReason reason{};   // stage 0 when unknown, as in a golden file
};

class TracedAccess {
  public:
    // faults: the --fail layer that next may be, to mark the answers it
    // injects; reasons: to tell each call's stage and options. Both optional.
    explicit TracedAccess(const OutportsAudioPropertyAccess &next,
                          const FailingAccess *faults = nullptr, CallReasons *reasons = nullptr)
        : next_(next), faults_(faults), reasons_(reasons) {}

    // The access record to hand to OutportsAudioApplyOptions; its context is
    // this object, so it must outlive the Apply call.
    OutportsAudioPropertyAccess access();
    const std::vector<PropertyCall> &calls() const { return calls_; }

  private:
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size);
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size);

    void record(PropertyCall call);

    OutportsAudioPropertyAccess next_;
    const FailingAccess *faults_;
    CallReasons *reasons_;
    std::vector<PropertyCall> calls_;
};

// A property's value as the trace shows it: module, property number and name,
// size, the payload in hex and its decoded fields. Shared with --show-state.
std::string propertyValueText(uint32_t module, uint32_t property, uint32_t size,
                              const Bytes &payload);
// The same as JSON members: module, moduleName, property, propertyName, size,
// payload and fields. An address (4211's coefficient table) lies wherever the
// loader put the library, a new place in every run: hideAddresses shows its
// bytes as zeros and its field as "address", so that two traces of the same
// run compare as text.
nlohmann::ordered_json propertyValueObject(uint32_t module, uint32_t property, uint32_t size,
                                           const Bytes &payload, bool hideAddresses = false);

// One line of the text trace, without its line end: the call, its status
// ("(injected)" when --fail answered it) and, when known, its reason.
std::string traceLine(const PropertyCall &call);
// "stage 27 by -Volume", "stage 1 on every Apply", "stage 2"; empty when unknown.
std::string reasonText(const CallReason &reason);
// One object of the JSON trace, addresses hidden; number counts the calls from 1.
nlohmann::ordered_json traceObject(const PropertyCall &call, size_t number);

} // namespace refhost

#endif
