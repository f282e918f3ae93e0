// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the engine is doing at this moment: its open, one numbered property
// call, its close, or nothing. Every layer that hands a call to an engine
// notes it here before the call and after its answer, so that the run's
// signal handlers (a crash inside the backend, a second Ctrl-C) and its
// watchdog (a call that does not return) can name it. The record is a set
// of lock-free atomics: a handler reads it on the thread it interrupted, the
// watchdog from a thread of its own, and neither takes a lock or allocates.
#ifndef OUTPORTS_AUDIO_REFHOST_CALL_IN_FLIGHT_H
#define OUTPORTS_AUDIO_REFHOST_CALL_IN_FLIGHT_H

#include <cstdint>

#include "outports_audio.h"

namespace refhost {

enum class EnginePhase : uint32_t { idle, opening, inCall, closing, closed };

// One reading of the record. Its texts are the catalogue's, which live as
// long as the process.
struct CallInFlight {
    EnginePhase phase;
    uint32_t sequence; // changes with every open, call and close that starts
    uint32_t number;   // the call in flight, or the last one made; 0: none yet
    bool isWrite;
    uint32_t module;
    uint32_t property;
    const char *propertyName; // null for a property the catalogue does not know
    const char *indexName;    // "channel", ...; null for a property with one value
    uint32_t index;
};

CallInFlight callInFlight() noexcept;

// number counts the calls as the caller's trace does, from 1. payload is
// what a write sends or the buffer a read fills, which holds the index of an
// indexed property before the call.
void noteCallInFlight(uint32_t number, bool isWrite, uint32_t module, uint32_t property,
                      const void *payload, uint32_t size) noexcept;
void noteCallAnswered() noexcept;
void noteEngineOpening() noexcept;
void noteEngineClosing() noexcept;
// After an open or a close has returned.
void noteEngineIdle() noexcept;
void noteEngineClosed() noexcept;

// A layer that numbers the calls it passes on, from firstNumber, and notes
// each in the record; for a caller that has no numbering layer of its own.
class WatchedAccess {
  public:
    WatchedAccess(const OutportsAudioPropertyAccess &next, uint32_t firstNumber)
        : next_(next), number_(firstNumber) {}

    // Its context is this object, so it must outlive the calls.
    OutportsAudioPropertyAccess access();

  private:
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size);
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size);

    OutportsAudioPropertyAccess next_;
    uint32_t number_;
};

} // namespace refhost

#endif
