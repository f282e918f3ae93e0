// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "options/keyword_lengths.h"
#include "outports_audio.h"

// Each code is the OR of one bit per speaker group that the name lists:
// 0x01 C, 0x02 L and R, 0x10 S, 0x20 Ls and Rs, 0x40 Ss, 0x80 Lss and Rss.
// constexpr, so that the lengths of its names below are computed from it.
extern "C" OUTPORTS_AUDIO_API constexpr SpeakerConfigEntry zkoutports_audio_channels[10] = {
    {"C", 0x01},
    {"LR", 0x02},
    {"LCR", 0x01 | 0x02},
    {"LRS", 0x02 | 0x10},
    {"LCRS", 0x01 | 0x02 | 0x10},
    {"LRLsRs", 0x02 | 0x20},
    {"LCRLsRs", 0x01 | 0x02 | 0x20},
    {"LCRLsRsSs", 0x01 | 0x02 | 0x20 | 0x40},
    {"LRLsRsLssRss", 0x02 | 0x20 | 0x80},
    {"LCRLsRsLssRss", 0x01 | 0x02 | 0x20 | 0x80},
};

namespace outports_audio {
constexpr KeywordLengths<10> speakerNameLengths = lengthsOf(zkoutports_audio_channels);
static_assert(fitsComparedLength(speakerNameLengths),
              "no speaker name is longer than the parser counts");
} // namespace outports_audio
