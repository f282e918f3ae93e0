// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The options with a function of their own among the post-processing options: the two volumes.
#include "parse/option_rules.h"

namespace outports_audio {
namespace {

constexpr uint32_t channelCount = 12;

bool volumeInRange(int32_t decibels) {
    return decibels >= minimumVolume && decibels <= maximumVolume;
}

uint32_t gainOf(int32_t decibels) {
    return volumeGainTable[decibels - minimumVolume];
}

} // namespace

// "-ChannelVolume": channel 0 to 11, volume -48 to +24 dB; one entry changes.
Status parseChannelVolume(const OptionRule &, const OptionValues &values,
                          OutportsAudioOptions &options) {
    const uint32_t channel = values.word[0];
    const int32_t decibels = static_cast<int32_t>(values.word[1]);
    if (channel >= channelCount || !volumeInRange(decibels)) {
        return StatusBadValue;
    }
    options.channelVolume[channel] = ChannelVolumeEntry{channel, gainOf(decibels)};
    options.volumeSet = 1;
    return StatusOk;
}

// "-Volume": one volume for all twelve channels, replacing every entry.
Status parseVolume(const OptionRule &, const OptionValues &values, OutportsAudioOptions &options) {
    const int32_t decibels = static_cast<int32_t>(values.word[0]);
    if (!volumeInRange(decibels)) {
        return StatusBadValue;
    }
    const uint32_t gain = gainOf(decibels);
    for (uint32_t channel = 0; channel < channelCount; ++channel) {
        options.channelVolume[channel] = ChannelVolumeEntry{channel, gain};
    }
    options.volumeSet = 1;
    return StatusOk;
}

} // namespace outports_audio
