// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/option_keywords.h"

#include "outports_audio.h"

namespace refhost {

// Pairs each keyword option with the words it accepts; the speaker names are copied from the
// library's own table at each call, so they follow it without an edit here.
std::vector<OptionKeywords> optionKeywords() {
    std::vector<std::string> speakers;
    for (const SpeakerConfigEntry &row : zkoutports_audio_channels) {
        speakers.push_back(row.name);
    }
    return {
        {"-SPDIF", {"n", "u", "c", "cnd"}},
        {"-DualMode", {"stereo", "left", "right", "mix"}},
        {"-SpeakerConfig", speakers},
        {"-KaraokeMode", {"mix", "left", "right", "novocal"}},
    };
}

} // namespace refhost
