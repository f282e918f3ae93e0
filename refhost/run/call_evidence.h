// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The lines that name what the engine is doing, for the run's signal
// handlers and its watchdog: made without allocating, from the record of the
// call in flight (engine/call_in_flight.h) and the progress of
// --check-backend, and written with write(2) alone, the output a signal
// handler may use.
#ifndef OUTPORTS_AUDIO_REFHOST_CALL_EVIDENCE_H
#define OUTPORTS_AUDIO_REFHOST_CALL_EVIDENCE_H

#include <cstddef>
#include <cstdint>

#include "checks/check_progress.h"
#include "engine/call_in_flight.h"

namespace refhost {

// One line, cut when too long.
class SafeLine {
  public:
    SafeLine &operator<<(const char *text) noexcept;
    SafeLine &operator<<(uint32_t number) noexcept;
    void writeToStandardError() const noexcept;

  private:
    char text_[400];
    size_t length_ = 0;
};

// "call 12 (set engine 0 4203 subcode)", "call 9 of check "read back" (get
// engine 0 4193 volume, channel 3)": the call in flight, or the last one made.
void putCall(SafeLine &line, const CallInFlight &call, const CheckProgress &progress) noexcept;

// What is in the backend: the call above, "the backend's open", or "the
// backend's close, after call 15". For a record whose phase is opening,
// inCall or closing.
void putBackendActivity(SafeLine &line, const CallInFlight &call,
                        const CheckProgress &progress) noexcept;

// True when the backend has the thread: in its open, a call or its close.
constexpr bool inBackend(EnginePhase phase) {
    return phase == EnginePhase::opening || phase == EnginePhase::inCall ||
           phase == EnginePhase::closing;
}

} // namespace refhost

#endif
