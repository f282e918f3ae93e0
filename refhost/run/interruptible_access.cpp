// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/interruptible_access.h"

#include "engine/call_in_flight.h"
#include "run/run_signals.h"

namespace refhost {

// Puts a stop in front of the engine's two property functions. Each static function gets its
// object back from the context word and gives pass a lambda that makes the real call on next_.
// pass either refuses the call, once a signal was caught, or runs the lambda and remembers the
// call if the engine answered it. interruption() later joins that remembered call with the signal.
OutportsAudioPropertyAccess InterruptibleAccess::access() {
    return {reinterpret_cast<uintptr_t>(this), &InterruptibleAccess::setProperty,
            &InterruptibleAccess::getProperty};
}

bool InterruptibleAccess::interrupted() const {
    return caughtSignal() != 0;
}

Interruption InterruptibleAccess::interruption() const {
    // Works on a copy, so the signal in lastEngineCall_ stays 0.
    Interruption interruption = lastEngineCall_;
    interruption.signal = caughtSignal();
    interruption.signalName = interruption.signal != 0 ? signalName(interruption.signal) : "";
    return interruption;
}

// A signal that comes while the call is in the engine lets it finish
// (SA_RESTART): its answer is the engine's, and the next call is the first
// one answered here.
template <typename Call>
Status InterruptibleAccess::pass(bool isWrite, uint32_t module, uint32_t property,
                                 const void *payload, uint32_t size, Call call) {
    // Counted before the check for a signal, so that refused calls take a number too.
    const size_t number = ++calls_;
    // Read once and kept: a signal that arrives during the call must not mark this call as
    // interrupted.
    lastInterrupted_ = interrupted();
    if (lastInterrupted_) {
        return StatusBadValue;
    }
    // Noted before the call, so that a handler that runs while the engine has the thread finds it.
    noteCallInFlight(static_cast<uint32_t>(number), isWrite, module, property, payload, size);
    const Status status = call();
    noteCallAnswered();
    // An injected answer never reached the engine: if call 5 is injected after call 4, the last
    // engine call stays 4.
    if (faults_ == nullptr || !faults_->lastCallInjected()) {
        lastEngineCall_.lastEngineCall = number;
        lastEngineCall_.lastIsWrite = isWrite;
        lastEngineCall_.lastModule = module;
        lastEngineCall_.lastProperty = property;
    }
    return status;
}

Status InterruptibleAccess::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                                        const void *value, uint32_t size) {
    InterruptibleAccess &self = *reinterpret_cast<InterruptibleAccess *>(context);
    return self.pass(true, module, property, value, size, [&] {
        return self.next_.setProperty(self.next_.context, module, property, value, size);
    });
}

Status InterruptibleAccess::getProperty(uintptr_t context, uint32_t module, uint32_t property,
                                        void *value, uint32_t size) {
    InterruptibleAccess &self = *reinterpret_cast<InterruptibleAccess *>(context);
    return self.pass(false, module, property, value, size, [&] {
        return self.next_.getProperty(self.next_.context, module, property, value, size);
    });
}

} // namespace refhost
