// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The options with a function of their own among the decoder and output-format options (1 to 20).
#include "host/sdk_routines.h"
#include "parse/option_rules.h"

namespace outports_audio {
namespace {

constexpr uint32_t pcmMuteBit = 0x80;
constexpr uint32_t codecOutField = 0x70;
constexpr uint32_t codecOutShift = 4;
constexpr uint32_t codecToI2sHdmiWord = 0x61; // "-AudioCodecOutMode 4" replaces the word

} // namespace

// "-MutePCM": 1 sets, 0 clears the PCM mute bit; the rest of the word stays.
Status parseMutePcm(const OptionRule &, const OptionValues &values, OutportsAudioOptions &options) {
    if (values.word[0] >= 2) {
        return StatusBadValue;
    }
    options.outputMode = values.word[0] == 1 ? (options.outputMode | pcmMuteBit)
                                             : (options.outputMode & ~pcmMuteBit);
    options.outputModeSet = 1;
    return StatusOk;
}

// "-AudioCodecOutMode": only the low three bits count. Modes 0 and 1 go into
// the codec-out field, mode 4 replaces the whole word; 2, 3, 5, 6 and 7 cannot
// be set with this option.
Status parseAudioCodecOutMode(const OptionRule &, const OptionValues &values,
                              OutportsAudioOptions &options) {
    const uint32_t mode = values.word[0] & 7;
    if (mode == 4) {
        options.outputMode = codecToI2sHdmiWord;
    } else if (mode <= 1) {
        options.outputMode = (options.outputMode & ~codecOutField) | (mode << codecOutShift);
    } else {
        return StatusBadValue;
    }
    options.outputModeSet = 1;
    return StatusOk;
}

// "-SurroundAsStream": 1 lets the decoder choose (0), 0 forces LoRo (4).
Status parseSurroundAsStream(const OptionRule &, const OptionValues &values,
                             OutportsAudioOptions &options) {
    if (values.word[0] >= 2) {
        return StatusBadValue;
    }
    options.downmixMode = values.word[0] == 1 ? 0 : 4;
    options.downmixModeSet = 1;
    return StatusOk;
}

// "-sf": a frequency above 0. A nonzero sampleFrequency is its own mark.
Status parseSampleFrequency(const OptionRule &, const OptionValues &values,
                            OutportsAudioOptions &options) {
    if (static_cast<int32_t>(values.word[0]) <= 0) {
        return StatusBadValue;
    }
    options.sampleFrequency = values.word[0];
    return StatusOk;
}

// "-ExtClk" never refuses, so its value is converted straight into the
// record. Without a value the frequency is 0, "the same as the output master
// clock", which Apply turns into 256 or 128 times the sample frequency.
// externalClock = 1 is its own mark.
Status parseExternalClock(const OptionRule &, const OptionValues &values,
                          OutportsAudioOptions &options) {
    options.externalClock = 1;
    if (values.taken == 1) {
        (void)ZKasciiToUInt32(values.text[0], &options.externalClockFrequency);
    } else {
        options.externalClockFrequency = 0;
    }
    return StatusOk;
}

// "-I2StoSPDIF": 1, 2 or 3. No value asks for no copy; leaving the option out
// does.
Status parseI2sToSpdif(const OptionRule &, const OptionValues &values,
                       OutportsAudioOptions &options) {
    if (values.word[0] - 1 >= 3) {
        return StatusBadValue;
    }
    options.i2sToSpdif = values.word[0];
    options.i2sToSpdifSet = 1;
    return StatusOk;
}

// "-MasterClockFactor": 128 or 256 times the sample frequency, stored as 0 or 1.
Status parseMasterClockFactor(const OptionRule &, const OptionValues &values,
                              OutportsAudioOptions &options) {
    if (values.word[0] != 128 && values.word[0] != 256) {
        return StatusBadValue;
    }
    options.masterClockFactor = values.word[0] == 256 ? 1 : 0;
    options.masterClockFactorSet = 1;
    return StatusOk;
}

} // namespace outports_audio
