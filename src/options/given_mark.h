// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The given mark of a setting, as data: Parse sets it, Apply's stages test
// it, and both name it the same way.
#ifndef OUTPORTS_AUDIO_OPTIONS_GIVEN_MARK_H
#define OUTPORTS_AUDIO_OPTIONS_GIVEN_MARK_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "outports_audio.h"

namespace outports_audio {

// None: the setting has no mark of its own (its value is the mark, or the
// stage always runs). Flag: the u8 given flag at offset, 0 or 1. Bits: bits
// of the u32 given-mask at offset.
enum class MarkKind : uint8_t { None, Flag, Bits };

struct GivenMark {
    MarkKind kind;
    uint16_t offset;
    uint32_t bits; // Bits only: the bits Parse sets, of which any one marks the setting given
};

constexpr GivenMark noMark{MarkKind::None, 0, 0};

// A mask mark that any bit of the mask sets: the gate of a stage that sends a
// whole group.
constexpr uint32_t anyBit = 0xFFFFFFFFu;

inline uint32_t maskAt(const OutportsAudioOptions &options, uint16_t offset) {
    uint32_t mask = 0;
    memcpy(&mask, reinterpret_cast<const uint8_t *>(&options) + offset, sizeof mask);
    return mask;
}

// Whether the mark is set; a setting without a mark of its own counts as given.
inline bool isGiven(const OutportsAudioOptions &options, GivenMark mark) {
    switch (mark.kind) {
    case MarkKind::Flag:
        return reinterpret_cast<const uint8_t *>(&options)[mark.offset] != 0;
    case MarkKind::Bits:
        return (maskAt(options, mark.offset) & mark.bits) != 0;
    case MarkKind::None:
        break;
    }
    return true;
}

// Sets the mark: the flag becomes 1, the bits are ORed into the mask.
inline void setGivenMark(OutportsAudioOptions &options, GivenMark mark) {
    uint8_t *at = reinterpret_cast<uint8_t *>(&options) + mark.offset;
    if (mark.kind == MarkKind::Flag) {
        *at = 1;
    } else if (mark.kind == MarkKind::Bits) {
        const uint32_t mask = maskAt(options, mark.offset) | mark.bits;
        memcpy(at, &mask, sizeof mask);
    }
}

} // namespace outports_audio

// The mark of a setting, by the name of its flag or of its mask and bits.
#define OUTPORTS_AUDIO_GIVEN_FLAG(flag)                                                            \
    (::outports_audio::GivenMark{::outports_audio::MarkKind::Flag,                                 \
                                 static_cast<uint16_t>(offsetof(OutportsAudioOptions, flag)), 0})
#define OUTPORTS_AUDIO_GIVEN_BITS(mask, maskBits)                                                  \
    (::outports_audio::GivenMark{::outports_audio::MarkKind::Bits,                                 \
                                 static_cast<uint16_t>(offsetof(OutportsAudioOptions, mask)),      \
                                 (maskBits)})

#endif
