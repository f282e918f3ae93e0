/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * The library's side of the host's property functions: one handle per Apply
 * call that carries the access record and the selected engine's module, and
 * makes the difference between a checked and an unchecked call visible where
 * the call is made.
 */
#ifndef OUTPORTS_AUDIO_HOST_PROPERTY_ACCESS_H
#define OUTPORTS_AUDIO_HOST_PROPERTY_ACCESS_H

#include <stdint.h>

#include "outports_audio.h"

namespace outports_audio {

// The two modules besides the engine that Apply addresses.
constexpr uint32_t gpioModuleId = 2;
constexpr uint32_t clockModuleId = 43;

// ((engineIndex << 8) & 0xFFFF) | 0x1B: only the low 8 bits of the index count.
constexpr uint32_t engineModuleIdOf(int32_t engineIndex) {
    return ((static_cast<uint32_t>(engineIndex) << 8) & 0xFFFFu) | 0x1Bu;
}

static_assert(engineModuleIdOf(0) == 0x1B, "engine 0");
static_assert(engineModuleIdOf(1) == 0x11B, "engine 1");
static_assert(engineModuleIdOf(256) == 0x1B, "engine 256 aliases engine 0");
static_assert(engineModuleIdOf(-2) == 0xFE1B, "engine -2");

// Which module a call goes to: the selected engine's own, or one of the two
// fixed ones.
enum class Module : uint8_t { Engine, Gpio, Clock };

// A usable access record has both functions; Apply refuses anything else
// before its first call.
inline bool accessIsUsable(const OutportsAudioPropertyAccess *access) {
    return access != nullptr && access->setProperty != nullptr && access->getProperty != nullptr;
}

// The handle through which every stage talks to the audio system. The plain
// calls return their status for the caller to check or to choose a path by;
// the few calls whose status the engine contract tells us to ignore go
// through the ...IgnoringStatus forms, so that a dropped status is never an
// accident.
struct Engine {
    const OutportsAudioPropertyAccess &access;
    uint32_t moduleId; // engineModuleId of the selected engine

    uint32_t idOf(Module module) const {
        if (module == Module::Gpio) {
            return gpioModuleId;
        }
        return module == Module::Clock ? clockModuleId : moduleId;
    }

    OUTPORTS_AUDIO_CHECK_RESULT Status write(Module module, uint32_t property, const void *value,
                                             uint32_t size) const {
        return access.setProperty(access.context, idOf(module), property, value, size);
    }
    OUTPORTS_AUDIO_CHECK_RESULT Status read(Module module, uint32_t property, void *value,
                                            uint32_t size) const {
        return access.getProperty(access.context, idOf(module), property, value, size);
    }

    // A typed payload goes out with exactly its own size.
    template <typename Payload>
    OUTPORTS_AUDIO_CHECK_RESULT Status write(uint32_t property, const Payload &payload,
                                             Module module = Module::Engine) const {
        return write(module, property, &payload, static_cast<uint32_t>(sizeof payload));
    }
    template <typename Payload>
    OUTPORTS_AUDIO_CHECK_RESULT Status read(uint32_t property, Payload &payload,
                                            Module module = Module::Engine) const {
        return read(module, property, &payload, static_cast<uint32_t>(sizeof payload));
    }

    // A cast to void does not silence warn_unused_result, a named status does.
    template <typename Payload>
    void writeIgnoringStatus(uint32_t property, const Payload &payload) const {
        const Status ignored = write(property, payload);
        static_cast<void>(ignored);
    }
    template <typename Payload> void readIgnoringStatus(uint32_t property, Payload &payload) const {
        const Status ignored = read(property, payload);
        static_cast<void>(ignored);
    }
};

} // namespace outports_audio

#endif
