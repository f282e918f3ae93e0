// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The layer between the trace and the engine that a signal stops: once a
// terminating signal is caught (run_signals.h), every call is answered
// StatusBadValue without reaching the engine, as an injected answer is, and
// the trace marks it "(interrupted)". It counts the calls as the trace does,
// tells the signal handlers which one is in flight, and keeps the last one
// that reached the engine, for the report.
#ifndef OUTPORTS_AUDIO_REFHOST_INTERRUPTIBLE_ACCESS_H
#define OUTPORTS_AUDIO_REFHOST_INTERRUPTIBLE_ACCESS_H

#include <cstddef>
#include <cstdint>

#include "engine/fault_injection.h"
#include "outports_audio.h"
#include "trace/property_trace.h"
#include "trace/run_report.h"

namespace refhost {

class InterruptibleAccess : public CallInterruptions {
  public:
    // next: the engine, with the --fail layer in front of it (faults), which
    // tells the calls it answered itself from those that reached the engine.
    InterruptibleAccess(const OutportsAudioPropertyAccess &next, const FailingAccess *faults)
        : next_(next), faults_(faults) {}

    // Its context is this object, so it must outlive the calls.
    OutportsAudioPropertyAccess access();

    bool lastCallInterrupted() const override { return lastInterrupted_; }
    // True once a terminating signal was caught.
    bool interrupted() const;
    // The signal and the last call that reached the engine; signal 0 when
    // no signal was caught.
    Interruption interruption() const;

  private:
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size);
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size);
    template <typename Call>
    Status pass(bool isWrite, uint32_t module, uint32_t property, const void *payload,
                uint32_t size, Call call);

    OutportsAudioPropertyAccess next_;
    const FailingAccess *faults_;
    size_t calls_ = 0;
    bool lastInterrupted_ = false;
    Interruption lastEngineCall_; // its signal is left 0
};

} // namespace refhost

#endif
