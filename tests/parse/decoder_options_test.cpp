// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Decoder and output-format options: what each accepts, stores and refuses,
// and the order-dependent output-mode word.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "outports_audio.h"
#include "support/parse_fixture.h"
#include "support/speaker_configurations.h"

namespace {

using namespace outports_audio_test;

class DecoderOptions : public ParseCaseTest {};

TEST_P(DecoderOptions, StoresOrRefuses) {
    RunParseCase(GetParam());
}

void OutputModeFF(OutportsAudioOptions &o) {
    o.outputMode = 0xFF;
}

const std::vector<ParseCase> kOutputModeCases = {
    Accepted("SPDIF n", {"-SPDIF", "n"}, 2, STORES(o.outputMode = 0, o.outputModeSet = 1)),
    Accepted("SPDIF u", {"-SPDIF", "u"}, 2, STORES(o.outputMode = 3, o.outputModeSet = 1),
             OutputModeFF),
    Accepted("SPDIF c", {"-SPDIF", "c"}, 2, STORES(o.outputMode = 0x21, o.outputModeSet = 1)),
    Accepted("SPDIF cnd", {"-SPDIF", "cnd"}, 2, STORES(o.outputMode = 0xA5, o.outputModeSet = 1)),
    Accepted("SPDIF replaces every bit", {"-SPDIF", "c"}, 2,
             STORES(o.outputMode = 0x21, o.outputModeSet = 1), OutputModeFF),
    Refused("SPDIF upper case", {"-SPDIF", "U"}),
    Refused("SPDIF prefix of cnd", {"-SPDIF", "cn"}),
    Refused("SPDIF cnd with more", {"-SPDIF", "cndx"}),
    Refused("SPDIF number", {"-SPDIF", "0"}),
    Refused("SPDIF empty", {"-SPDIF", ""}),
    Refused("SPDIF missing", {"-SPDIF"}),
    Accepted("MutePCM 1", {"-MutePCM", "1"}, 2, STORES(o.outputMode = 0x83, o.outputModeSet = 1)),
    Accepted("MutePCM 0 clears bit 7 only", {"-MutePCM", "0"}, 2,
             STORES(o.outputMode = 0x7F, o.outputModeSet = 1), OutputModeFF),
    Refused("MutePCM 2", {"-MutePCM", "2"}),
    Refused("MutePCM 256", {"-MutePCM", "256"}),
    Refused("MutePCM max", {"-MutePCM", "4294967295"}),
    Accepted("AudioCodecOutMode 1", {"-AudioCodecOutMode", "1"}, 2,
             STORES(o.outputMode = 0x13, o.outputModeSet = 1)),
    Accepted("AudioCodecOutMode 0 on FF", {"-AudioCodecOutMode", "0"}, 2,
             STORES(o.outputMode = 0x8F, o.outputModeSet = 1), OutputModeFF),
    Accepted("AudioCodecOutMode 9 on FF", {"-AudioCodecOutMode", "9"}, 2,
             STORES(o.outputMode = 0x9F, o.outputModeSet = 1), OutputModeFF),
    Accepted("AudioCodecOutMode 4", {"-AudioCodecOutMode", "4"}, 2,
             STORES(o.outputMode = 0x61, o.outputModeSet = 1)),
    Accepted("AudioCodecOutMode 12 on FF", {"-AudioCodecOutMode", "12"}, 2,
             STORES(o.outputMode = 0x61, o.outputModeSet = 1), OutputModeFF),
    Refused("AudioCodecOutMode 2", {"-AudioCodecOutMode", "2"}),
    Refused("AudioCodecOutMode 3", {"-AudioCodecOutMode", "3"}),
    Refused("AudioCodecOutMode 5", {"-AudioCodecOutMode", "5"}),
    Refused("AudioCodecOutMode 6", {"-AudioCodecOutMode", "6"}),
    Refused("AudioCodecOutMode 7", {"-AudioCodecOutMode", "7"}),
    Refused("AudioCodecOutMode 10", {"-AudioCodecOutMode", "10"}, OutputModeFF),
    Refused("AudioCodecOutMode 15", {"-AudioCodecOutMode", "15"}),
};
INSTANTIATE_TEST_SUITE_P(OutputMode, DecoderOptions, ::testing::ValuesIn(kOutputModeCases),
                         ParseCaseName());

void DualModeMix(OutportsAudioOptions &o) {
    o.dualMode = 3;
}
void KaraokeNovocal(OutportsAudioOptions &o) {
    o.karaokeMode = 0;
}
void DownmixLtRt(OutportsAudioOptions &o) {
    o.downmixMode = 5;
}

const std::vector<ParseCase> kKeywordAndSwitchCases = {
    Accepted("DualMode stereo", {"-DualMode", "stereo"}, 2,
             STORES(o.dualMode = 0, o.dualModeSet = 1), DualModeMix),
    Accepted("DualMode left", {"-DualMode", "left"}, 2, STORES(o.dualMode = 1, o.dualModeSet = 1)),
    Accepted("DualMode right", {"-DualMode", "right"}, 2,
             STORES(o.dualMode = 2, o.dualModeSet = 1)),
    Accepted("DualMode mix", {"-DualMode", "mix"}, 2, STORES(o.dualMode = 3, o.dualModeSet = 1)),
    Refused("DualMode Mix", {"-DualMode", "Mix"}),
    Refused("DualMode number", {"-DualMode", "1"}),
    Refused("DualMode karaoke keyword", {"-DualMode", "novocal"}),
    Accepted("KaraokeMode mix", {"-KaraokeMode", "mix"}, 2,
             STORES(o.karaokeMode = 3, o.karaokeModeSet = 1), KaraokeNovocal),
    Accepted("KaraokeMode left", {"-KaraokeMode", "left"}, 2,
             STORES(o.karaokeMode = 1, o.karaokeModeSet = 1)),
    Accepted("KaraokeMode right", {"-KaraokeMode", "right"}, 2,
             STORES(o.karaokeMode = 2, o.karaokeModeSet = 1)),
    Accepted("KaraokeMode novocal", {"-KaraokeMode", "novocal"}, 2,
             STORES(o.karaokeMode = 0, o.karaokeModeSet = 1)),
    Refused("KaraokeMode stereo", {"-KaraokeMode", "stereo"}),
    Accepted("BassMode 8", {"-BassMode", "8"}, 2, STORES(o.bassMode = 8, o.bassModeSet = 1)),
    Accepted("BassMode max", {"-BassMode", "4294967295"}, 2,
             STORES(o.bassMode = 0xFFFFFFFF, o.bassModeSet = 1)),
    Accepted("LFE 1", {"-LFE", "1"}, 2, STORES(o.lfe = 1, o.lfeSet = 1)),
    Accepted("LFE 0", {"-LFE", "0"}, 2, STORES(o.lfe = 0, o.lfeSet = 1)),
    Refused("LFE 2", {"-LFE", "2"}),
    Accepted("ltrt last", {"-ltrt"}, 1, STORES(o.downmixMode = 5, o.downmixModeSet = 1)),
    Accepted("ltrt leaves the next argument", {"-ltrt", "1"}, 1,
             STORES(o.downmixMode = 5, o.downmixModeSet = 1)),
    Accepted("loro", {"-loro"}, 1, STORES(o.downmixMode = 4, o.downmixModeSet = 1)),
    Accepted("SurroundAsStream 1", {"-SurroundAsStream", "1"}, 2,
             STORES(o.downmixMode = 0, o.downmixModeSet = 1), DownmixLtRt),
    Accepted("SurroundAsStream 0", {"-SurroundAsStream", "0"}, 2,
             STORES(o.downmixMode = 4, o.downmixModeSet = 1)),
    Refused("SurroundAsStream 2", {"-SurroundAsStream", "2"}),
    Accepted("SpeakerConfig LCRLsRsSs", {"-SpeakerConfig", "LCRLsRsSs"}, 2,
             STORES(o.speakerConfig = 0x63, o.speakerConfigSet = 1)),
    Accepted("SpeakerConfig LR", {"-SpeakerConfig", "LR"}, 2,
             STORES(o.speakerConfig = 2, o.speakerConfigSet = 1)),
    Refused("SpeakerConfig empty", {"-SpeakerConfig", ""}),
    Refused("SpeakerConfig lower case", {"-SpeakerConfig", "lr"}),
    Refused("SpeakerConfig longer name", {"-SpeakerConfig", "LCRLsRsX"}),
    Refused("SpeakerConfig code", {"-SpeakerConfig", "2"}),
    Accepted("SubcodeBit 1", {"-SubcodeBit", "1"}, 2,
             STORES(o.subcodeBit = 1, o.subcodeBitSet = 1)),
    Refused("SubcodeBit 2", {"-SubcodeBit", "2"}),
    Accepted("CenterUp 1", {"-CenterUp", "1"}, 2, STORES(o.centerUp = 1, o.centerUpSet = 1)),
    Refused("CenterUp 2", {"-CenterUp", "2"}),
    Accepted("SPDIF16BitDownsample 1", {"-SPDIF16BitDownsample", "1"}, 2,
             STORES(o.spdif16BitDownsample = 1, o.spdif16BitDownsampleSet = 1)),
    Refused("SPDIF16BitDownsample 256", {"-SPDIF16BitDownsample", "256"}),
    Accepted("SerialOut 0", {"-SerialOut", "0"}, 2, STORES(o.serialOut = 0, o.serialOutSet = 1)),
    Refused("SerialOut 2", {"-SerialOut", "2"}),
};
INSTANTIATE_TEST_SUITE_P(KeywordsAndSwitches, DecoderOptions,
                         ::testing::ValuesIn(kKeywordAndSwitchCases), ParseCaseName());

void ExternalFrequency5(OutportsAudioOptions &o) {
    o.externalClockFrequency = 5;
}
void MasterClock128(OutportsAudioOptions &o) {
    o.masterClockFactor = 0;
}

const std::vector<ParseCase> kNumberCases = {
    Accepted("sf 1", {"-sf", "1"}, 2, STORES(o.sampleFrequency = 1)),
    Accepted("sf 48000", {"-sf", "48000"}, 2, STORES(o.sampleFrequency = 48000)),
    Accepted("sf largest", {"-sf", "2147483647"}, 2, STORES(o.sampleFrequency = 2147483647)),
    Refused("sf 0", {"-sf", "0"}),
    Refused("sf -1", {"-sf", "-1"}),
    Refused("sf smallest", {"-sf", "-2147483648"}),
    Accepted("ExtClk last", {"-ExtClk"}, 1,
             STORES(o.externalClock = 1, o.externalClockFrequency = 0), ExternalFrequency5),
    Accepted("ExtClk frequency", {"-ExtClk", "27000000"}, 2,
             STORES(o.externalClock = 1, o.externalClockFrequency = 27000000)),
    Accepted("ExtClk before an option", {"-ExtClk", "-sf", "48000"}, 1,
             STORES(o.externalClock = 1, o.externalClockFrequency = 0), ExternalFrequency5),
    Accepted("ExtClk before a negative number", {"-ExtClk", "-5"}, 1, STORES(o.externalClock = 1)),
    Accepted("ExtClk before a dot", {"-ExtClk", ".5"}, 1, STORES(o.externalClock = 1)),
    Accepted("ExtClk before a slash", {"-ExtClk", "/dev/x"}, 1, STORES(o.externalClock = 1)),
    Accepted("ExtClk before a backslash", {"-ExtClk", "\\x"}, 1, STORES(o.externalClock = 1)),
    Accepted("ExtClk before an underscore", {"-ExtClk", "_x"}, 1, STORES(o.externalClock = 1)),
    Accepted("ExtClk takes a word", {"-ExtClk", "abc"}, 2,
             STORES(o.externalClock = 1, o.externalClockFrequency = UINT32_MAX)),
    Accepted("ExtClk takes an empty text", {"-ExtClk", ""}, 2,
             STORES(o.externalClock = 1, o.externalClockFrequency = UINT32_MAX)),
    Accepted("I2StoSPDIF 1", {"-I2StoSPDIF", "1"}, 2,
             STORES(o.i2sToSpdif = 1, o.i2sToSpdifSet = 1)),
    Accepted("I2StoSPDIF 3", {"-I2StoSPDIF", "3"}, 2,
             STORES(o.i2sToSpdif = 3, o.i2sToSpdifSet = 1)),
    Refused("I2StoSPDIF 0", {"-I2StoSPDIF", "0"}),
    Refused("I2StoSPDIF 4", {"-I2StoSPDIF", "4"}),
    Refused("I2StoSPDIF max", {"-I2StoSPDIF", "4294967295"}),
    Accepted(
        "ChannelStatus", {"-ChannelStatus", "4294967295", "0"}, 3,
        STORES(o.channelStatusMask = 0xFFFFFFFF, o.channelStatusValue = 0, o.channelStatusSet = 1)),
    Accepted("ChannelStatus order", {"-ChannelStatus", "1", "2"}, 3,
             STORES(o.channelStatusMask = 1, o.channelStatusValue = 2, o.channelStatusSet = 1)),
    Refused("ChannelStatus one value", {"-ChannelStatus", "1"}),
    Accepted("MasterClockFactor 128", {"-MasterClockFactor", "128"}, 2,
             STORES(o.masterClockFactor = 0, o.masterClockFactorSet = 1)),
    Accepted("MasterClockFactor 256", {"-MasterClockFactor", "256"}, 2,
             STORES(o.masterClockFactor = 1, o.masterClockFactorSet = 1), MasterClock128),
    Refused("MasterClockFactor 384", {"-MasterClockFactor", "384"}),
    Refused("MasterClockFactor 512", {"-MasterClockFactor", "512"}),
    Refused("MasterClockFactor 1", {"-MasterClockFactor", "1"}),
    Refused("MasterClockFactor 0", {"-MasterClockFactor", "0"}),
};
INSTANTIATE_TEST_SUITE_P(Numbers, DecoderOptions, ::testing::ValuesIn(kNumberCases),
                         ParseCaseName());

TEST(SpeakerConfig, EveryNameStoresItsCode) {
    for (const auto &row : outports_audio_test::kSpeakerRows) {
        SCOPED_TRACE(row.name);
        OutportsAudioOptions record = InitialisedRecord();
        ArgumentVector args{"-SpeakerConfig", row.name};
        uint32_t index = 0;
        ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk);
        EXPECT_EQ(record.speakerConfig, row.code);
        EXPECT_EQ(record.speakerConfigSet, 1);
    }
}

// The output-mode word after whole command lines: each option changes only
// its own bits, so the order of the three options decides the result.
struct OutputModeSequence {
    std::vector<const char *> args;
    uint32_t outputMode;
};

// Named by its arguments, so that a failing row says which command line it was.
void PrintTo(const OutputModeSequence &row, std::ostream *os) {
    for (const char *text : row.args) {
        *os << text << ' ';
    }
    *os << "-> 0x" << std::hex << row.outputMode;
}

class OutputModeOrder : public ::testing::TestWithParam<OutputModeSequence> {};

TEST_P(OutputModeOrder, LastOptionDecidesItsBits) {
    OutportsAudioOptions record = InitialisedRecord();
    ParseAll(ArgumentVector(GetParam().args), record);
    EXPECT_EQ(record.outputMode, GetParam().outputMode);
    EXPECT_EQ(record.outputModeSet, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, OutputModeOrder,
    ::testing::Values(OutputModeSequence{{"-MutePCM", "1"}, 0x83},
                      OutputModeSequence{{"-AudioCodecOutMode", "1"}, 0x13},
                      OutputModeSequence{{"-SPDIF", "cnd", "-MutePCM", "0"}, 0x25},
                      OutputModeSequence{{"-MutePCM", "0", "-SPDIF", "cnd"}, 0xA5},
                      OutputModeSequence{{"-SPDIF", "c", "-AudioCodecOutMode", "1"}, 0x11},
                      OutputModeSequence{{"-AudioCodecOutMode", "4", "-MutePCM", "1"}, 0xE1},
                      OutputModeSequence{{"-SPDIF", "u", "-MutePCM", "1"}, 0x83},
                      OutputModeSequence{{"-MutePCM", "1", "-SPDIF", "u"}, 0x03},
                      OutputModeSequence{{"-MutePCM", "1", "-AudioCodecOutMode", "4"}, 0x61},
                      OutputModeSequence{{"-SPDIF", "cnd", "-AudioCodecOutMode", "0"}, 0x85}));

TEST(DownmixMode, LastOfTheThreeOptionsWins) {
    OutportsAudioOptions record = InitialisedRecord();
    ParseAll(ArgumentVector{"-ltrt", "-SurroundAsStream", "1"}, record);
    EXPECT_EQ(record.downmixMode, 0u);
    ParseAll(ArgumentVector{"-SurroundAsStream", "1", "-loro"}, record);
    EXPECT_EQ(record.downmixMode, 4u);
    EXPECT_EQ(record.downmixModeSet, 1);
}

TEST(ExtClk, ANegativeNumberAfterItIsLeftForTheNextCall) {
    OutportsAudioOptions record = InitialisedRecord();
    ArgumentVector args{"-ExtClk", "-5"};
    uint32_t index = 0;
    ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk);
    ASSERT_EQ(index, 1u);
    ExpectRefused(args, 1, record, StatusUnknownOption);
}

} // namespace
