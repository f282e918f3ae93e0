// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The lengths of a keyword list's texts, computed at compile time, so that a
// value is compared only with the keywords of its own length: no other can be
// equal as a whole text, with or without regard to case. It lives with the
// options model, whose speaker-configuration table is one such list; the
// parser computes the lengths of its own lists with it.
#ifndef OUTPORTS_AUDIO_OPTIONS_KEYWORD_LENGTHS_H
#define OUTPORTS_AUDIO_OPTIONS_KEYWORD_LENGTHS_H

#include <stdint.h>

#include "outports_audio.h"

namespace outports_audio {

constexpr uint32_t textLength(const char *text) {
    uint32_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

// The longest text the parser compares, the option name
// "-SPDIF16BitDownsample". It counts an argument's length only this far, so
// no name or keyword may be longer.
constexpr uint32_t longestComparedText = 21;

// One length per entry, in list order.
template <uint32_t count> struct KeywordLengths { uint8_t of[count]; };

template <uint32_t count> constexpr bool fitsComparedLength(const KeywordLengths<count> &lengths) {
    for (uint8_t length : lengths.of) {
        if (length > longestComparedText) {
            return false;
        }
    }
    return true;
}

template <uint32_t count>
constexpr KeywordLengths<count> lengthsOf(const SpeakerConfigEntry (&entries)[count]) {
    KeywordLengths<count> lengths{};
    for (uint32_t k = 0; k < count; ++k) {
        lengths.of[k] = static_cast<uint8_t>(textLength(entries[k].name));
    }
    return lengths;
}

// Beside zkoutports_audio_channels, from its names.
extern const KeywordLengths<10> speakerNameLengths;

} // namespace outports_audio

#endif
