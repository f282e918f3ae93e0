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
    runParseCase(GetParam());
}

void outputModeFF(OutportsAudioOptions &o) {
    o.outputMode = 0xFF;
}

const std::vector<ParseCase> outputModeCases = {
    accepted("SPDIF n", {"-SPDIF", "n"}, 2, STORES(o.outputMode = 0, o.outputModeSet = 1)),
    accepted("SPDIF u", {"-SPDIF", "u"}, 2, STORES(o.outputMode = 3, o.outputModeSet = 1),
             outputModeFF),
    accepted("SPDIF c", {"-SPDIF", "c"}, 2, STORES(o.outputMode = 0x21, o.outputModeSet = 1)),
    accepted("SPDIF cnd", {"-SPDIF", "cnd"}, 2, STORES(o.outputMode = 0xA5, o.outputModeSet = 1)),
    accepted("SPDIF replaces every bit", {"-SPDIF", "c"}, 2,
             STORES(o.outputMode = 0x21, o.outputModeSet = 1), outputModeFF),
    refused("SPDIF upper case", {"-SPDIF", "U"}),
    refused("SPDIF prefix of cnd", {"-SPDIF", "cn"}),
    refused("SPDIF cnd with more", {"-SPDIF", "cndx"}),
    refused("SPDIF number", {"-SPDIF", "0"}),
    refused("SPDIF empty", {"-SPDIF", ""}),
    refused("SPDIF missing", {"-SPDIF"}),
    accepted("MutePCM 1", {"-MutePCM", "1"}, 2, STORES(o.outputMode = 0x83, o.outputModeSet = 1)),
    accepted("MutePCM 0 clears bit 7 only", {"-MutePCM", "0"}, 2,
             STORES(o.outputMode = 0x7F, o.outputModeSet = 1), outputModeFF),
    refused("MutePCM 2", {"-MutePCM", "2"}),
    refused("MutePCM 256", {"-MutePCM", "256"}),
    refused("MutePCM max", {"-MutePCM", "4294967295"}),
    accepted("AudioCodecOutMode 1", {"-AudioCodecOutMode", "1"}, 2,
             STORES(o.outputMode = 0x13, o.outputModeSet = 1)),
    accepted("AudioCodecOutMode 0 on FF", {"-AudioCodecOutMode", "0"}, 2,
             STORES(o.outputMode = 0x8F, o.outputModeSet = 1), outputModeFF),
    accepted("AudioCodecOutMode 9 on FF", {"-AudioCodecOutMode", "9"}, 2,
             STORES(o.outputMode = 0x9F, o.outputModeSet = 1), outputModeFF),
    accepted("AudioCodecOutMode 4", {"-AudioCodecOutMode", "4"}, 2,
             STORES(o.outputMode = 0x61, o.outputModeSet = 1)),
    accepted("AudioCodecOutMode 12 on FF", {"-AudioCodecOutMode", "12"}, 2,
             STORES(o.outputMode = 0x61, o.outputModeSet = 1), outputModeFF),
    refused("AudioCodecOutMode 2", {"-AudioCodecOutMode", "2"}),
    refused("AudioCodecOutMode 3", {"-AudioCodecOutMode", "3"}),
    refused("AudioCodecOutMode 5", {"-AudioCodecOutMode", "5"}),
    refused("AudioCodecOutMode 6", {"-AudioCodecOutMode", "6"}),
    refused("AudioCodecOutMode 7", {"-AudioCodecOutMode", "7"}),
    refused("AudioCodecOutMode 10", {"-AudioCodecOutMode", "10"}, outputModeFF),
    refused("AudioCodecOutMode 15", {"-AudioCodecOutMode", "15"}),
};
INSTANTIATE_TEST_SUITE_P(OutputMode, DecoderOptions, ::testing::ValuesIn(outputModeCases),
                         ParseCaseName());

void dualModeMix(OutportsAudioOptions &o) {
    o.dualMode = 3;
}
void karaokeNovocal(OutportsAudioOptions &o) {
    o.karaokeMode = 0;
}
void downmixLtRt(OutportsAudioOptions &o) {
    o.downmixMode = 5;
}

const std::vector<ParseCase> keywordAndSwitchCases = {
    accepted("DualMode stereo", {"-DualMode", "stereo"}, 2,
             STORES(o.dualMode = 0, o.dualModeSet = 1), dualModeMix),
    accepted("DualMode left", {"-DualMode", "left"}, 2, STORES(o.dualMode = 1, o.dualModeSet = 1)),
    accepted("DualMode right", {"-DualMode", "right"}, 2,
             STORES(o.dualMode = 2, o.dualModeSet = 1)),
    accepted("DualMode mix", {"-DualMode", "mix"}, 2, STORES(o.dualMode = 3, o.dualModeSet = 1)),
    refused("DualMode Mix", {"-DualMode", "Mix"}),
    refused("DualMode number", {"-DualMode", "1"}),
    refused("DualMode karaoke keyword", {"-DualMode", "novocal"}),
    accepted("KaraokeMode mix", {"-KaraokeMode", "mix"}, 2,
             STORES(o.karaokeMode = 3, o.karaokeModeSet = 1), karaokeNovocal),
    accepted("KaraokeMode left", {"-KaraokeMode", "left"}, 2,
             STORES(o.karaokeMode = 1, o.karaokeModeSet = 1)),
    accepted("KaraokeMode right", {"-KaraokeMode", "right"}, 2,
             STORES(o.karaokeMode = 2, o.karaokeModeSet = 1)),
    accepted("KaraokeMode novocal", {"-KaraokeMode", "novocal"}, 2,
             STORES(o.karaokeMode = 0, o.karaokeModeSet = 1)),
    refused("KaraokeMode stereo", {"-KaraokeMode", "stereo"}),
    accepted("BassMode 8", {"-BassMode", "8"}, 2, STORES(o.bassMode = 8, o.bassModeSet = 1)),
    accepted("BassMode max", {"-BassMode", "4294967295"}, 2,
             STORES(o.bassMode = 0xFFFFFFFF, o.bassModeSet = 1)),
    accepted("LFE 1", {"-LFE", "1"}, 2, STORES(o.lfe = 1, o.lfeSet = 1)),
    accepted("LFE 0", {"-LFE", "0"}, 2, STORES(o.lfe = 0, o.lfeSet = 1)),
    refused("LFE 2", {"-LFE", "2"}),
    accepted("ltrt last", {"-ltrt"}, 1, STORES(o.downmixMode = 5, o.downmixModeSet = 1)),
    accepted("ltrt leaves the next argument", {"-ltrt", "1"}, 1,
             STORES(o.downmixMode = 5, o.downmixModeSet = 1)),
    accepted("loro", {"-loro"}, 1, STORES(o.downmixMode = 4, o.downmixModeSet = 1)),
    accepted("SurroundAsStream 1", {"-SurroundAsStream", "1"}, 2,
             STORES(o.downmixMode = 0, o.downmixModeSet = 1), downmixLtRt),
    accepted("SurroundAsStream 0", {"-SurroundAsStream", "0"}, 2,
             STORES(o.downmixMode = 4, o.downmixModeSet = 1)),
    refused("SurroundAsStream 2", {"-SurroundAsStream", "2"}),
    accepted("SpeakerConfig LCRLsRsSs", {"-SpeakerConfig", "LCRLsRsSs"}, 2,
             STORES(o.speakerConfig = 0x63, o.speakerConfigSet = 1)),
    accepted("SpeakerConfig LR", {"-SpeakerConfig", "LR"}, 2,
             STORES(o.speakerConfig = 2, o.speakerConfigSet = 1)),
    refused("SpeakerConfig empty", {"-SpeakerConfig", ""}),
    refused("SpeakerConfig lower case", {"-SpeakerConfig", "lr"}),
    refused("SpeakerConfig longer name", {"-SpeakerConfig", "LCRLsRsX"}),
    refused("SpeakerConfig code", {"-SpeakerConfig", "2"}),
    accepted("SubcodeBit 1", {"-SubcodeBit", "1"}, 2,
             STORES(o.subcodeBit = 1, o.subcodeBitSet = 1)),
    refused("SubcodeBit 2", {"-SubcodeBit", "2"}),
    accepted("CenterUp 1", {"-CenterUp", "1"}, 2, STORES(o.centerUp = 1, o.centerUpSet = 1)),
    refused("CenterUp 2", {"-CenterUp", "2"}),
    accepted("SPDIF16BitDownsample 1", {"-SPDIF16BitDownsample", "1"}, 2,
             STORES(o.spdif16BitDownsample = 1, o.spdif16BitDownsampleSet = 1)),
    refused("SPDIF16BitDownsample 256", {"-SPDIF16BitDownsample", "256"}),
    accepted("SerialOut 0", {"-SerialOut", "0"}, 2, STORES(o.serialOut = 0, o.serialOutSet = 1)),
    refused("SerialOut 2", {"-SerialOut", "2"}),
};
INSTANTIATE_TEST_SUITE_P(KeywordsAndSwitches, DecoderOptions,
                         ::testing::ValuesIn(keywordAndSwitchCases), ParseCaseName());

void externalFrequency5(OutportsAudioOptions &o) {
    o.externalClockFrequency = 5;
}
void masterClock128(OutportsAudioOptions &o) {
    o.masterClockFactor = 0;
}

const std::vector<ParseCase> numberCases = {
    accepted("sf 1", {"-sf", "1"}, 2, STORES(o.sampleFrequency = 1)),
    accepted("sf 48000", {"-sf", "48000"}, 2, STORES(o.sampleFrequency = 48000)),
    accepted("sf largest", {"-sf", "2147483647"}, 2, STORES(o.sampleFrequency = 2147483647)),
    refused("sf 0", {"-sf", "0"}),
    refused("sf -1", {"-sf", "-1"}),
    refused("sf smallest", {"-sf", "-2147483648"}),
    accepted("ExtClk last", {"-ExtClk"}, 1,
             STORES(o.externalClock = 1, o.externalClockFrequency = 0), externalFrequency5),
    accepted("ExtClk frequency", {"-ExtClk", "27000000"}, 2,
             STORES(o.externalClock = 1, o.externalClockFrequency = 27000000)),
    accepted("ExtClk before an option", {"-ExtClk", "-sf", "48000"}, 1,
             STORES(o.externalClock = 1, o.externalClockFrequency = 0), externalFrequency5),
    accepted("ExtClk before a negative number", {"-ExtClk", "-5"}, 1, STORES(o.externalClock = 1)),
    accepted("ExtClk before a dot", {"-ExtClk", ".5"}, 1, STORES(o.externalClock = 1)),
    accepted("ExtClk before a slash", {"-ExtClk", "/dev/x"}, 1, STORES(o.externalClock = 1)),
    accepted("ExtClk before a backslash", {"-ExtClk", "\\x"}, 1, STORES(o.externalClock = 1)),
    accepted("ExtClk before an underscore", {"-ExtClk", "_x"}, 1, STORES(o.externalClock = 1)),
    accepted("ExtClk takes a word", {"-ExtClk", "abc"}, 2,
             STORES(o.externalClock = 1, o.externalClockFrequency = UINT32_MAX)),
    accepted("ExtClk takes an empty text", {"-ExtClk", ""}, 2,
             STORES(o.externalClock = 1, o.externalClockFrequency = UINT32_MAX)),
    accepted("I2StoSPDIF 1", {"-I2StoSPDIF", "1"}, 2,
             STORES(o.i2sToSpdif = 1, o.i2sToSpdifSet = 1)),
    accepted("I2StoSPDIF 3", {"-I2StoSPDIF", "3"}, 2,
             STORES(o.i2sToSpdif = 3, o.i2sToSpdifSet = 1)),
    refused("I2StoSPDIF 0", {"-I2StoSPDIF", "0"}),
    refused("I2StoSPDIF 4", {"-I2StoSPDIF", "4"}),
    refused("I2StoSPDIF max", {"-I2StoSPDIF", "4294967295"}),
    accepted(
        "ChannelStatus", {"-ChannelStatus", "4294967295", "0"}, 3,
        STORES(o.channelStatusMask = 0xFFFFFFFF, o.channelStatusValue = 0, o.channelStatusSet = 1)),
    accepted("ChannelStatus order", {"-ChannelStatus", "1", "2"}, 3,
             STORES(o.channelStatusMask = 1, o.channelStatusValue = 2, o.channelStatusSet = 1)),
    refused("ChannelStatus one value", {"-ChannelStatus", "1"}),
    accepted("MasterClockFactor 128", {"-MasterClockFactor", "128"}, 2,
             STORES(o.masterClockFactor = 0, o.masterClockFactorSet = 1)),
    accepted("MasterClockFactor 256", {"-MasterClockFactor", "256"}, 2,
             STORES(o.masterClockFactor = 1, o.masterClockFactorSet = 1), masterClock128),
    refused("MasterClockFactor 384", {"-MasterClockFactor", "384"}),
    refused("MasterClockFactor 512", {"-MasterClockFactor", "512"}),
    refused("MasterClockFactor 1", {"-MasterClockFactor", "1"}),
    refused("MasterClockFactor 0", {"-MasterClockFactor", "0"}),
};
INSTANTIATE_TEST_SUITE_P(Numbers, DecoderOptions, ::testing::ValuesIn(numberCases),
                         ParseCaseName());

TEST(SpeakerConfig, EveryNameStoresItsCode) {
    for (const auto &row : outports_audio_test::speakerRows) {
        SCOPED_TRACE(row.name);
        OutportsAudioOptions record = initialisedRecord();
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
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector(GetParam().args), record);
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
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-ltrt", "-SurroundAsStream", "1"}, record);
    EXPECT_EQ(record.downmixMode, 0u);
    parseAll(ArgumentVector{"-SurroundAsStream", "1", "-loro"}, record);
    EXPECT_EQ(record.downmixMode, 4u);
    EXPECT_EQ(record.downmixModeSet, 1);
}

TEST(ExtClk, ANegativeNumberAfterItIsLeftForTheNextCall) {
    OutportsAudioOptions record = initialisedRecord();
    ArgumentVector args{"-ExtClk", "-5"};
    uint32_t index = 0;
    ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk);
    ASSERT_EQ(index, 1u);
    expectRefused(args, 1, record, StatusUnknownOption);
}

} // namespace
