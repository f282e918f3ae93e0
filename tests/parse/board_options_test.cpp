// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Clock, I2S, routing and board options: what each accepts, stores and
// refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "outports_audio.h"
#include "support/parse_fixture.h"

namespace {

using namespace outports_audio_test;

class BoardOptions : public ParseCaseTest {};

TEST_P(BoardOptions, StoresOrRefuses) {
    runParseCase(GetParam());
}

void i2sAllGiven(OutportsAudioOptions &o) {
    o.i2sGivenMask = 0x1F;
}
void otherDelays(OutportsAudioOptions &o) {
    for (uint32_t c = 0; c < 8; ++c) {
        o.channelDelay.delay[c] = 100 + c;
    }
}

const std::vector<ParseCase> clockAndI2sCases = {
    accepted("AudioSpeed", {"-AudioSpeed", "3", "0"}, 3,
             STORES(o.audioSpeedN = 3, o.audioSpeedM = 0, o.audioSpeedSet = 1)),
    accepted("AudioSpeed large", {"-AudioSpeed", "4294967295", "48000"}, 3,
             STORES(o.audioSpeedN = 0xFFFFFFFF, o.audioSpeedM = 48000, o.audioSpeedSet = 1)),
    refused("AudioSpeed one value", {"-AudioSpeed", "3"}),
    refused("AudioSpeed no value", {"-AudioSpeed"}),
    accepted("I2SAlign 7", {"-I2SAlign", "7"}, 2,
             STORES(o.i2sFormat.align = 7, o.i2sGivenMask = 0x01)),
    accepted("I2SAlign 0", {"-I2SAlign", "0"}, 2,
             STORES(o.i2sFormat.align = 0, o.i2sGivenMask = 0x01)),
    accepted("I2SClockInvert 0", {"-I2SClockInvert", "0"}, 2,
             STORES(o.i2sFormat.sclkInvert = 0, o.i2sGivenMask = 0x02)),
    accepted("I2SFrameInvert 0", {"-I2SFrameInvert", "0"}, 2,
             STORES(o.i2sFormat.frameInvert = 0, o.i2sGivenMask = 0x04)),
    accepted("I2SMSBFirst 0", {"-I2SMSBFirst", "0"}, 2,
             STORES(o.i2sFormat.msbFirst = 0, o.i2sGivenMask = 0x08)),
    accepted("I2S16bit 1", {"-I2S16bit", "1"}, 2,
             STORES(o.i2sFormat.sample16Bit = 1, o.i2sGivenMask = 0x10)),
    accepted("I2S16bit keeps the other bits", {"-I2S16bit", "1"}, 2,
             STORES(o.i2sFormat.sample16Bit = 1), i2sAllGiven),
    refused("I2SClockInvert 2", {"-I2SClockInvert", "2"}),
    refused("I2SFrameInvert 2", {"-I2SFrameInvert", "2"}),
    refused("I2SMSBFirst 256", {"-I2SMSBFirst", "256"}),
    refused("I2S16bit 2", {"-I2S16bit", "2"}, i2sAllGiven),
    refused("I2SAlign missing", {"-I2SAlign"}),
    accepted("MClkOnRClk 0", {"-MClkOnRClk", "0"}, 2,
             STORES(o.mclkOnRclk = 3, o.mclkOnRclkSet = 1)),
    accepted("MClkOnRClk 3", {"-MClkOnRClk", "3"}, 2,
             STORES(o.mclkOnRclk = 6, o.mclkOnRclkSet = 1)),
    accepted("MClkOnRClk wraps", {"-MClkOnRClk", "4294967295"}, 2,
             STORES(o.mclkOnRclk = 2, o.mclkOnRclkSet = 1)),
};
INSTANTIATE_TEST_SUITE_P(ClockAndI2s, BoardOptions, ::testing::ValuesIn(clockAndI2sCases),
                         ParseCaseName());

const std::vector<ParseCase> routingCases = {
    accepted("HDMISelect last", {"-HDMISelect"}, 1,
             STORES(o.hdmiSelectI2s = 1, o.hdmiSelectSpdif = 1)),
    accepted("HDMISelect leaves a value", {"-HDMISelect", "0"}, 1,
             STORES(o.hdmiSelectI2s = 1, o.hdmiSelectSpdif = 1)),
    accepted("HDMISelectI2S", {"-HDMISelectI2S"}, 1, STORES(o.hdmiSelectI2s = 1)),
    accepted("HDMISelectSPDIF", {"-HDMISelectSPDIF", "1"}, 1, STORES(o.hdmiSelectSpdif = 1)),
    accepted("AltOutI2S 1", {"-AltOutI2S", "1"}, 2, STORES(o.altOutI2s = 1, o.altOutI2sSet = 1)),
    accepted("AltOutSPDIF 1", {"-AltOutSPDIF", "1"}, 2,
             STORES(o.altOutSpdif = 1, o.altOutSpdifSet = 1)),
    accepted("AltInI2S 0", {"-AltInI2S", "0"}, 2, STORES(o.altInI2s = 0, o.altInI2sSet = 1)),
    accepted("AltInSPDIF 1", {"-AltInSPDIF", "1"}, 2,
             STORES(o.altInSpdif = 1, o.altInSpdifSet = 1)),
    refused("AltOutI2S 2", {"-AltOutI2S", "2"}),
    refused("AltOutSPDIF 2", {"-AltOutSPDIF", "2"}),
    refused("AltInI2S 256", {"-AltInI2S", "256"}),
    refused("AltInSPDIF last", {"-AltInSPDIF"}),
    accepted("BypassI2S 1", {"-BypassI2S", "1"}, 2, STORES(o.bypassI2s = 1, o.bypassI2sSet = 1)),
    accepted("BypassSPDIF 1", {"-BypassSPDIF", "1"}, 2,
             STORES(o.bypassSpdif = 1, o.bypassSpdifSet = 1)),
    accepted("DataPads 0", {"-DataPads", "0"}, 2, STORES(o.dataPads = 0, o.dataPadsSet = 1)),
    accepted("SPDIFPad 1", {"-SPDIFPad", "1"}, 2, STORES(o.spdifPad = 1, o.spdifPadSet = 1)),
    refused("BypassI2S 2", {"-BypassI2S", "2"}),
    refused("BypassSPDIF 2", {"-BypassSPDIF", "2"}),
    refused("DataPads 2", {"-DataPads", "2"}),
    refused("SPDIFPad 2", {"-SPDIFPad", "2"}),
};
INSTANTIATE_TEST_SUITE_P(Routing, BoardOptions, ::testing::ValuesIn(routingCases), ParseCaseName());

const std::vector<ParseCase> boardCases = {
    accepted("ChannelDelay 7 500", {"-ChannelDelay", "7", "500"}, 3,
             STORES(o.channelDelay.delay[7] = 500, o.channelDelaySet = 1)),
    accepted("ChannelDelay 0 keeps the others", {"-ChannelDelay", "0", "23"}, 3,
             STORES(o.channelDelay.delay[0] = 23, o.channelDelaySet = 1), otherDelays),
    accepted("ChannelDelay unchecked delay", {"-ChannelDelay", "1", "4294967295"}, 3,
             STORES(o.channelDelay.delay[1] = 0xFFFFFFFF, o.channelDelaySet = 1)),
    refused("ChannelDelay channel 8", {"-ChannelDelay", "8", "1"}),
    refused("ChannelDelay channel max", {"-ChannelDelay", "4294967295", "1"}),
    refused("ChannelDelay one value", {"-ChannelDelay", "1"}),
    accepted("Mute", {"-Mute", "12", "257"}, 3,
             STORES(o.muteGpio.gpio = 12, o.muteGpio.level = 1, o.muteGpioSet = 1)),
    accepted("RouteAudio", {"-RouteAudio", "4294967295", "1"}, 3,
             STORES(o.routeAudioGpio.gpio = 0xFFFFFFFF, o.routeAudioGpio.level = 1,
                    o.routeAudioGpioSet = 1)),
    refused("Mute one value", {"-Mute", "12"}),
    refused("RouteAudio no value", {"-RouteAudio"}),
};
INSTANTIATE_TEST_SUITE_P(Board, BoardOptions, ::testing::ValuesIn(boardCases), ParseCaseName());

TEST(I2sGivenMask, CollectsTheGivenMembers) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-I2SMSBFirst", "0", "-I2S16bit", "1"}, record);
    EXPECT_EQ(record.i2sGivenMask, 0x18u);
    parseAll(ArgumentVector{"-I2SAlign", "0", "-I2SClockInvert", "1", "-I2SFrameInvert", "0"},
             record);
    EXPECT_EQ(record.i2sGivenMask, 0x1Fu);
}

TEST(HdmiSelect, TheTwoSingleRoutesAddUp) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-HDMISelectI2S", "-HDMISelectSPDIF"}, record);
    EXPECT_EQ(record.hdmiSelectI2s, 1);
    EXPECT_EQ(record.hdmiSelectSpdif, 1);
}

TEST(ChannelDelay, ALaterValueForTheSameChannelReplacesIt) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-ChannelDelay", "1", "23", "-ChannelDelay", "2", "7", "-ChannelDelay",
                            "1", "5"},
             record);
    const uint32_t expected[8] = {0, 5, 7, 0, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(record.channelDelay.delay[c], expected[c]) << "channel " << c;
    }
    EXPECT_EQ(record.channelDelay.sampleFrequency, 0u);
}

} // namespace
