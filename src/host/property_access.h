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

struct Engine {
    const OutportsAudioPropertyAccess &access;
    uint32_t moduleId; // engineModuleId of the selected engine

    Status write(uint32_t module, uint32_t property, const void *value, uint32_t size) const {
        return access.setProperty(access.context, module, property, value, size);
    }
    Status read(uint32_t module, uint32_t property, void *value, uint32_t size) const {
        return access.getProperty(access.context, module, property, value, size);
    }
};

} // namespace outports_audio

#endif
