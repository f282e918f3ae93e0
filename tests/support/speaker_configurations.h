// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The ten speaker configurations a host may name, with their codes, as the
// tests expect them: written out here once, never read from the library.
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_SPEAKER_CONFIGURATIONS_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_SPEAKER_CONFIGURATIONS_H

#include <cstdint>

namespace outports_audio_test {

struct SpeakerRow {
    const char *name;
    uint32_t code;
};

inline constexpr SpeakerRow speakerRows[10] = {
    {"C", 0x01},
    {"LR", 0x02},
    {"LCR", 0x03},
    {"LRS", 0x12},
    {"LCRS", 0x13},
    {"LRLsRs", 0x22},
    {"LCRLsRs", 0x23},
    {"LCRLsRsSs", 0x63},
    {"LRLsRsLssRss", 0xA2},
    {"LCRLsRsLssRss", 0xA3},
};

} // namespace outports_audio_test

#endif
