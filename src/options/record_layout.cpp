// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The payload sub-records go to the engine byte for byte: their layouts are a
// wire format shared with the engine, checked here member by member.
#include <stddef.h>

#include "options/layout_check.h"
#include "outports_audio.h"

namespace {

static_assert(sizeof(GpioSetting) == 8, "GpioSetting is the 8-byte payload of 4001");
OUTPORTS_AUDIO_AT(GpioSetting, gpio, 0, 4);
OUTPORTS_AUDIO_AT(GpioSetting, level, 4, 1);
OUTPORTS_AUDIO_AT(GpioSetting, reserved, 5, 3);

static_assert(sizeof(Pl2xSettings) == 32, "Pl2xSettings is the 32-byte payload of 4195");
OUTPORTS_AUDIO_AT(Pl2xSettings, mode, 0, 4);
OUTPORTS_AUDIO_AT(Pl2xSettings, autoBalance, 4, 1);
OUTPORTS_AUDIO_AT(Pl2xSettings, reserved1, 5, 3);
OUTPORTS_AUDIO_AT(Pl2xSettings, dimension, 8, 4);
OUTPORTS_AUDIO_AT(Pl2xSettings, shelfFilter, 12, 1);
OUTPORTS_AUDIO_AT(Pl2xSettings, reserved2, 13, 3);
OUTPORTS_AUDIO_AT(Pl2xSettings, pcmScaleFactor, 16, 4);
OUTPORTS_AUDIO_AT(Pl2xSettings, rsPolarity, 20, 1);
OUTPORTS_AUDIO_AT(Pl2xSettings, panorama, 21, 1);
OUTPORTS_AUDIO_AT(Pl2xSettings, reserved3, 22, 2);
OUTPORTS_AUDIO_AT(Pl2xSettings, centerWidth, 24, 4);
OUTPORTS_AUDIO_AT(Pl2xSettings, invertedMatrix, 28, 1);
OUTPORTS_AUDIO_AT(Pl2xSettings, on, 29, 1);
OUTPORTS_AUDIO_AT(Pl2xSettings, autoEx, 30, 1);
OUTPORTS_AUDIO_AT(Pl2xSettings, reserved4, 31, 1);

static_assert(sizeof(ChannelDelaySettings) == 36, "ChannelDelaySettings is the payload of 4194");
OUTPORTS_AUDIO_AT(ChannelDelaySettings, delay, 0, 32);
OUTPORTS_AUDIO_AT(ChannelDelaySettings, sampleFrequency, 32, 4);

static_assert(sizeof(PpMixSettings) == 3, "PpMixSettings is the 3-byte payload of 4213");
OUTPORTS_AUDIO_AT(PpMixSettings, mixModeOn, 0, 1);
OUTPORTS_AUDIO_AT(PpMixSettings, redirect, 1, 1);
OUTPORTS_AUDIO_AT(PpMixSettings, reserved, 2, 1);

static_assert(sizeof(I2sFormat) == 8, "I2sFormat is the 8-byte payload of 4199");
OUTPORTS_AUDIO_AT(I2sFormat, align, 0, 4);
OUTPORTS_AUDIO_AT(I2sFormat, sclkInvert, 4, 1);
OUTPORTS_AUDIO_AT(I2sFormat, frameInvert, 5, 1);
OUTPORTS_AUDIO_AT(I2sFormat, msbFirst, 6, 1);
OUTPORTS_AUDIO_AT(I2sFormat, sample16Bit, 7, 1);

// The coefficient address is a full pointer: 8 bytes of payload on the 32-bit
// target, wider where addresses are wider.
OUTPORTS_AUDIO_AT(CustomDownmixSettings, channelAssignment, 0, 4);
static_assert(offsetof(CustomDownmixSettings, coefficients) == alignof(const int32_t *) ||
                  offsetof(CustomDownmixSettings, coefficients) == 4,
              "coefficients follows channelAssignment");
static_assert(sizeof(void *) != 4 || sizeof(CustomDownmixSettings) == 8,
              "CustomDownmixSettings is the 8-byte payload of 4211 on 32-bit targets");
static_assert(sizeof(void *) != 4 || offsetof(CustomDownmixSettings, coefficients) == 4,
              "coefficients at offset 4 on 32-bit targets");

static_assert(sizeof(ChannelVolumeEntry) == 8, "ChannelVolumeEntry is the payload of 4193");
OUTPORTS_AUDIO_AT(ChannelVolumeEntry, channel, 0, 4);
OUTPORTS_AUDIO_AT(ChannelVolumeEntry, gain, 4, 4);

// Two pairs of plain members go out as one 8-byte payload each.
static_assert(offsetof(OutportsAudioOptions, audioSpeedM) ==
                  offsetof(OutportsAudioOptions, audioSpeedN) + 4,
              "audioSpeedN and audioSpeedM form the payload of 4180");
static_assert(offsetof(OutportsAudioOptions, channelStatusValue) ==
                  offsetof(OutportsAudioOptions, channelStatusMask) + 4,
              "channelStatusMask and channelStatusValue form the payload of 4202");
static_assert(sizeof(OutportsAudioOptions::channelVolume) == 96, "twelve volume entries");

// On the 32-bit targets (ILP32) the whole record and the constant tables'
// rows have one size that hosts allocate and index by; a change is an ABI
// break, whichever 32-bit processor it shows on.
static_assert(sizeof(void *) != 4 || sizeof(OutportsAudioOptions) == 376,
              "OutportsAudioOptions is 376 bytes on 32-bit targets");
static_assert(sizeof(void *) != 4 || offsetof(OutportsAudioOptions, customDownmix) == 252,
              "customDownmix at offset 252 on 32-bit targets");
static_assert(sizeof(void *) != 4 || sizeof(OptionDescription) == 12,
              "OptionDescription is three addresses on 32-bit targets");
static_assert(sizeof(void *) != 4 || sizeof(SpeakerConfigEntry) == 8,
              "SpeakerConfigEntry is 8 bytes on 32-bit targets");
static_assert(sizeof(void *) != 4 || sizeof(OutportsAudioPropertyAccess) == 12,
              "OutportsAudioPropertyAccess is 12 bytes on 32-bit targets");

} // namespace
