// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reference host's property functions: they pass each call on to the
// engine (the built-in simulated one or a board's backend) and keep a record
// of it, which the host prints as the trace, as text or as JSON Lines.
#ifndef OUTPORTS_AUDIO_REFHOST_PROPERTY_TRACE_H
#define OUTPORTS_AUDIO_REFHOST_PROPERTY_TRACE_H

#include <optional>
#include <ostream>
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
    bool injected = false;   // answered by --fail, not by the engine
    CallReason reason{};     // stage 0 when unknown, as in a golden file
    bool verifyRead = false; // made by --verify after Apply, not by Apply
    // Answered by the tool after a signal, not by the engine (run/).
    bool interrupted = false;
    // --timing: how long the call took, the layers below the trace included;
    // none without it, so that two traces of one command line stay the same.
    std::optional<uint64_t> microseconds = std::nullopt;
};

// Where the trace goes while the calls happen. With a backend each call is
// printed and flushed at once, so that a backend that crashes leaves every
// call before the crash; the built-in engine's trace is printed after the
// run, once its state file is unlocked (out stays null).
struct LiveTrace {
    std::ostream *out = nullptr;
    bool json = false;
    bool compact = false; // --format compact (compact_lines.h)
};

// A layer below the trace that answers calls itself once the run is
// interrupted by a signal (run/interruptible_access.h).
class CallInterruptions {
  public:
    virtual bool lastCallInterrupted() const = 0;

  protected:
    ~CallInterruptions() = default;
};

// What the trace adds to each call: whether --fail answered it, whether it
// was answered after a signal, why Apply made it, and with --timing how long
// it took.
struct CallNotes {
    const FailingAccess *faults = nullptr;
    CallReasons *reasons = nullptr;
    const CallInterruptions *interruptions = nullptr;
    bool timing = false;
};

// Microseconds since some fixed point, on a clock that never steps back.
uint64_t steadyMicroseconds();

class TracedAccess {
  public:
    // live: where to print each call as it happens. notes: the --fail layer
    // that next may be, to mark the answers it injects, and the reasons that
    // tell each call's stage and options; both optional.
    explicit TracedAccess(const OutportsAudioPropertyAccess &next, LiveTrace live = {},
                          CallNotes notes = {})
        : next_(next), live_(live), notes_(notes) {}

    // The access record to hand to OutportsAudioApplyOptions; its context is
    // this object, so it must outlive the Apply call.
    OutportsAudioPropertyAccess access();
    const std::vector<PropertyCall> &calls() const { return calls_; }
    // The calls from now on are --verify's reads, and marked so in the trace.
    void markVerifyReads() { verifying_ = true; }

    // Why a call could not be recorded or printed (out of memory, say), or
    // empty. Nothing escapes into Apply: from that call on every call answers
    // StatusBadParameter without reaching the engine, and Apply's result and
    // the calls are no record of the engine's answers any more.
    std::string recordingFailure() const { return failure_; }

  private:
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size) noexcept;
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size) noexcept;
    void record(PropertyCall call, std::optional<uint64_t> microseconds);
    std::optional<uint64_t> timeSince(uint64_t start) const;
    Status failed(const char *why) noexcept;

    OutportsAudioPropertyAccess next_;
    LiveTrace live_;
    CallNotes notes_;
    std::vector<PropertyCall> calls_;
    bool verifying_ = false;
    char failure_[128] = {}; // kept without allocating, since allocating may be what failed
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
// ("(injected)" when --fail answered it, "(interrupted)" when the tool did
// after a signal), when known its reason, and with --timing its duration
// ("12 us").
std::string traceLine(const PropertyCall &call);
// "stage 27 by -Volume", "stage 1 on every Apply", "stage 2"; empty when unknown.
std::string reasonText(const CallReason &reason);
// One object of the JSON trace, addresses hidden; number counts the calls
// from 1. "interrupted": true only on a call answered after a signal.
nlohmann::ordered_json traceObject(const PropertyCall &call, size_t number);

} // namespace refhost

#endif
