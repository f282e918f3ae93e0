// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Init: every member gets its default, every given mark is cleared.
#include "host/sdk_routines.h"
#include "options/default_downmix_coefficients.h"
#include "outports_audio.h"

namespace outports_audio {
namespace {

// The payload sub-records are cleared whole, so that their reserved bytes go
// to the engine as zeros; their nonzero defaults are stored afterwards.
void clearPayloads(OutportsAudioOptions &o) {
    // Each size is taken from the member itself, so a sub-record that grows is still cleared to
    // its end.
    ZKMemset(&o.i2sFormat, 0, sizeof o.i2sFormat);
    ZKMemset(&o.channelDelay, 0, sizeof o.channelDelay);
    ZKMemset(&o.muteGpio, 0, sizeof o.muteGpio);
    ZKMemset(&o.routeAudioGpio, 0, sizeof o.routeAudioGpio);
    ZKMemset(&o.pl2x, 0, sizeof o.pl2x);
    ZKMemset(&o.ppMix, 0, sizeof o.ppMix);
    ZKMemset(&o.channelVolume, 0, sizeof o.channelVolume);
}

// Each value that has a mark is stored with that mark at zero, so a default can be told from a
// setting given with the same value.
void initDecoderMembers(OutportsAudioOptions &o) {
    // No engine is chosen yet. Through engineModuleIdOf, -1 gives 0xFF1B, so an unset index cannot
    // pass for engine 0, whose id is 0x1B.
    o.engineIndex = -1;
    o.outputMode = 3; // the word that "-SPDIF u" gives
    o.outputModeSet = 0;
    o.dualMode = 0;
    o.dualModeSet = 0;
    o.bassMode = 0;
    o.bassModeSet = 0;
    o.lfe = 0;
    o.lfeSet = 0;
    o.downmixMode = 0;
    o.downmixModeSet = 0;
    o.speakerConfig = 2; // "LR"
    o.speakerConfigSet = 0;
    o.sampleFrequency = 0;
    o.externalClock = 0;
    o.externalClockFrequency = 0;
    o.masterClockFactor = 1; // 256 x fs
    o.masterClockFactorSet = 0;
    // 1 over 1 is the neutral fraction, whichever of the two is the divisor.
    o.audioSpeedN = 1;
    o.audioSpeedM = 1;
    o.audioSpeedSet = 0;
    o.subcodeBit = 0;
    o.subcodeBitSet = 0;
    o.centerUp = 0;
    o.centerUpSet = 0;
    o.spdif16BitDownsample = 0;
    o.spdif16BitDownsampleSet = 0;
    o.channelStatusMask = 0;
    o.channelStatusValue = 0;
    o.channelStatusSet = 0;
    o.i2sToSpdif = 0;
    o.i2sToSpdifSet = 0;
    o.serialOut = 1;
    o.serialOutSet = 0;
}

void initBoardMembers(OutportsAudioOptions &o) {
    o.muteGpioSet = 0;
    o.routeAudioGpioSet = 0;
    o.channelDelaySet = 0;
    // These stores rely on clearPayloads having run: clearing afterwards would turn all four back
    // to 0.
    o.i2sFormat.align = 1; // 24-bit
    o.i2sFormat.sclkInvert = 1;
    o.i2sFormat.frameInvert = 1;
    o.i2sFormat.msbFirst = 1;
    // One mask serves the whole group. At zero, isGiven is false even with anyBit, although the
    // defaults above are nonzero.
    o.i2sGivenMask = 0;
    o.hdmiSelectI2s = 0;
    o.hdmiSelectSpdif = 0;
    o.altOutI2s = 0;
    o.altOutI2sSet = 0;
    o.altOutSpdif = 0;
    o.altOutSpdifSet = 0;
    o.altInI2s = 0;
    o.altInI2sSet = 0;
    o.altInSpdif = 0;
    o.altInSpdifSet = 0;
    o.bypassI2s = 0;
    o.bypassI2sSet = 0;
    o.bypassSpdif = 0;
    o.bypassSpdifSet = 0;
    o.dataPads = 0;
    o.dataPadsSet = 0;
    o.spdifPad = 0;
    o.spdifPadSet = 0;
}

void initPostProcessingMembers(OutportsAudioOptions &o) {
    o.karaokeMode = 3; // mix
    o.karaokeModeSet = 0;
    o.pl2x.mode = 3; // Movie
    o.pl2x.dimension = 7;
    o.pl2x.centerWidth = 3;
    o.pl2xGivenMask = 0;
    o.ppMix.redirect = 1;
    o.ppMixGivenMask = 0;
    o.customDownmix.channelAssignment = 35; // "LCRLsRs"
#if UINTPTR_MAX > 0xFFFFFFFFu
    // clearPayloads does not touch customDownmix, so without this store these bytes would go out
    // with whatever the caller's memory held.
    o.customDownmix.reserved = 0; // the payload goes out whole, these bytes included
#endif
    // Only the address is stored: the table is shared and has static storage, so a record neither
    // owns nor frees it.
    o.customDownmix.coefficients = defaultDownmixCoefficients;
    o.customDownmixEnable = 0;
    o.customDownmixSet = 0;
    o.ppDownMix = 0;
    o.ppDownMixSet = 0;
    o.mclkOnRclk = 0;
    o.mclkOnRclkSet = 0;
    o.volumeSet = 0;
    o.reservedByte = 0;
    o.reservedWord = 0;
}

} // namespace
} // namespace outports_audio

using namespace outports_audio;

// Refuses null before any store. Old contents are never read, so the record may be uninitialised
// memory, and a second call puts a used record back to its defaults.
extern "C" OUTPORTS_AUDIO_API Status OutportsAudioInitOptions(OutportsAudioOptions *options) {
    if (options == nullptr) {
        return StatusBadParameter;
    }
    // Must come first, because the later steps store nonzero defaults inside the sub-records
    // cleared here.
    clearPayloads(*options);
    initDecoderMembers(*options);
    initBoardMembers(*options);
    initPostProcessingMembers(*options);
    return StatusOk;
}
