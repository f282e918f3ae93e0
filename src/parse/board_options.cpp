// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The options with a function of their own among the clock, I2S, routing and board options.
#include "parse/option_rules.h"

namespace outports_audio {

// "-ChannelDelay": channel 0 to 7, any delay (tenths of a millisecond). The
// other seven delays stay as they were.
Status parseChannelDelay(const OptionRule &, const OptionValues &values,
                         OutportsAudioOptions &options) {
    const uint32_t channel = values.word[0];
    if (channel >= 8) {
        return StatusBadValue;
    }
    options.channelDelay.delay[channel] = values.word[1];
    options.channelDelaySet = 1;
    return StatusOk;
}

// "-MClkOnRClk": pin n is stored as n + 3, wrapping, the form Apply builds
// the clock module's payloads from.
Status parseMclkOnRclk(const OptionRule &, const OptionValues &values,
                       OutportsAudioOptions &options) {
    options.mclkOnRclk = values.word[0] + 3;
    options.mclkOnRclkSet = 1;
    return StatusOk;
}

} // namespace outports_audio
