// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The payloads that Apply builds in buffers of its own. Each is a wire format
// the engine reads as it lies in memory, so every offset is pinned here.
#ifndef OUTPORTS_AUDIO_APPLY_STAGE_PAYLOADS_H
#define OUTPORTS_AUDIO_APPLY_STAGE_PAYLOADS_H

#include <stddef.h>
#include <stdint.h>

#include "options/layout_check.h"
#include "outports_audio.h"

namespace outports_audio {

// Property 4217: the engine's output configuration. The members carry the
// names of the record members they are filled from.
struct OutputConfiguration {
    uint32_t outputMode;
    uint32_t dualMode;
    uint32_t bassMode;
    uint8_t lfe;
    uint8_t keptAsRead[3]; // never set: they go out as the read left them
    uint32_t downmixMode;
    uint32_t speakerConfig;
};

// Property 4178: the clock set-up that goes with a given sample frequency.
struct ClockSetup {
    uint32_t zero;
    uint32_t sampleFrequency;
    uint32_t scaledClock; // 8 x clockFrequency, or 148.5 MHz for the crystal
    uint32_t clockSource;
    uint32_t clockFrequency;
};

// Property 4203: the subcode data bit of the SPDIF samples, forced.
struct SubcodeSetting {
    uint8_t forced; // always 1: this write exists to force the bit
    uint8_t value;
    uint8_t zero[2];
    uint32_t zeroWords[2];
};

// Property 4181: bytes 0 to 7 belong to the I2S output pads, byte 8 to the
// SPDIF output pad.
struct OutputPads {
    uint8_t dataPadsEnable[3];
    uint8_t dataPads[5];
    uint8_t spdifPad;
};

// Property 4389 of the clock module: which RClkOut carries the master clock,
// and twice the master-clock frequency.
struct RclkOutClock {
    uint32_t rclkOut; // mclkOnRclk + 5
    uint32_t doubleMasterClock;
};

// Property 4397 of the clock module.
struct RclkOutRoute {
    uint32_t rclkOut; // mclkOnRclk + 5
    uint32_t one;
    uint32_t pin; // mclkOnRclk as the record holds it
};

static_assert(sizeof(OutputConfiguration) == 24, "4217 is 24 bytes");
OUTPORTS_AUDIO_AT(OutputConfiguration, outputMode, 0, 4);
OUTPORTS_AUDIO_AT(OutputConfiguration, dualMode, 4, 4);
OUTPORTS_AUDIO_AT(OutputConfiguration, bassMode, 8, 4);
OUTPORTS_AUDIO_AT(OutputConfiguration, lfe, 12, 1);
OUTPORTS_AUDIO_AT(OutputConfiguration, keptAsRead, 13, 3);
OUTPORTS_AUDIO_AT(OutputConfiguration, downmixMode, 16, 4);
OUTPORTS_AUDIO_AT(OutputConfiguration, speakerConfig, 20, 4);

static_assert(sizeof(ClockSetup) == 20, "4178 is 20 bytes");
OUTPORTS_AUDIO_AT(ClockSetup, zero, 0, 4);
OUTPORTS_AUDIO_AT(ClockSetup, sampleFrequency, 4, 4);
OUTPORTS_AUDIO_AT(ClockSetup, scaledClock, 8, 4);
OUTPORTS_AUDIO_AT(ClockSetup, clockSource, 12, 4);
OUTPORTS_AUDIO_AT(ClockSetup, clockFrequency, 16, 4);

static_assert(sizeof(SubcodeSetting) == 12, "4203 is 12 bytes");
OUTPORTS_AUDIO_AT(SubcodeSetting, forced, 0, 1);
OUTPORTS_AUDIO_AT(SubcodeSetting, value, 1, 1);
OUTPORTS_AUDIO_AT(SubcodeSetting, zero, 2, 2);
OUTPORTS_AUDIO_AT(SubcodeSetting, zeroWords, 4, 8);

static_assert(sizeof(OutputPads) == 9, "4181 is 9 bytes");
OUTPORTS_AUDIO_AT(OutputPads, dataPadsEnable, 0, 3);
OUTPORTS_AUDIO_AT(OutputPads, dataPads, 3, 5);
OUTPORTS_AUDIO_AT(OutputPads, spdifPad, 8, 1);

static_assert(sizeof(RclkOutClock) == 8, "4389 is 8 bytes");
OUTPORTS_AUDIO_AT(RclkOutClock, rclkOut, 0, 4);
OUTPORTS_AUDIO_AT(RclkOutClock, doubleMasterClock, 4, 4);

static_assert(sizeof(RclkOutRoute) == 12, "4397 is 12 bytes");
OUTPORTS_AUDIO_AT(RclkOutRoute, rclkOut, 0, 4);
OUTPORTS_AUDIO_AT(RclkOutRoute, one, 4, 4);
OUTPORTS_AUDIO_AT(RclkOutRoute, pin, 8, 4);

} // namespace outports_audio

#endif
