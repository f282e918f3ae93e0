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
    RunParseCase(GetParam());
}

void I2sAllGiven(OutportsAudioOptions &o) {
    o.i2sGivenMask = 0x1F;
}
void OtherDelays(OutportsAudioOptions &o) {
    for (uint32_t c = 0; c < 8; ++c) {
        o.channelDelay.delay[c] = 100 + c;
    }
}

const std::vector<ParseCase> kClockAndI2sCases = {
    Accepted("AudioSpeed", {"-AudioSpeed", "3", "0"}, 3,
             STORES(o.audioSpeedN = 3, o.audioSpeedM = 0, o.audioSpeedSet = 1)),
    Accepted("AudioSpeed large", {"-AudioSpeed", "4294967295", "48000"}, 3,
             STORES(o.audioSpeedN = 0xFFFFFFFF, o.audioSpeedM = 48000, o.audioSpeedSet = 1)),
    Refused("AudioSpeed one value", {"-AudioSpeed", "3"}),
    Refused("AudioSpeed no value", {"-AudioSpeed"}),
    Accepted("I2SAlign 7", {"-I2SAlign", "7"}, 2,
             STORES(o.i2sFormat.align = 7, o.i2sGivenMask = 0x01)),
    Accepted("I2SAlign 0", {"-I2SAlign", "0"}, 2,
             STORES(o.i2sFormat.align = 0, o.i2sGivenMask = 0x01)),
    Accepted("I2SClockInvert 0", {"-I2SClockInvert", "0"}, 2,
             STORES(o.i2sFormat.sclkInvert = 0, o.i2sGivenMask = 0x02)),
    Accepted("I2SFrameInvert 0", {"-I2SFrameInvert", "0"}, 2,
             STORES(o.i2sFormat.frameInvert = 0, o.i2sGivenMask = 0x04)),
    Accepted("I2SMSBFirst 0", {"-I2SMSBFirst", "0"}, 2,
             STORES(o.i2sFormat.msbFirst = 0, o.i2sGivenMask = 0x08)),
    Accepted("I2S16bit 1", {"-I2S16bit", "1"}, 2,
             STORES(o.i2sFormat.sample16Bit = 1, o.i2sGivenMask = 0x10)),
    Accepted("I2S16bit keeps the other bits", {"-I2S16bit", "1"}, 2,
             STORES(o.i2sFormat.sample16Bit = 1), I2sAllGiven),
    Refused("I2SClockInvert 2", {"-I2SClockInvert", "2"}),
    Refused("I2SFrameInvert 2", {"-I2SFrameInvert", "2"}),
    Refused("I2SMSBFirst 256", {"-I2SMSBFirst", "256"}),
    Refused("I2S16bit 2", {"-I2S16bit", "2"}, I2sAllGiven),
    Refused("I2SAlign missing", {"-I2SAlign"}),
    Accepted("MClkOnRClk 0", {"-MClkOnRClk", "0"}, 2,
             STORES(o.mclkOnRclk = 3, o.mclkOnRclkSet = 1)),
    Accepted("MClkOnRClk 3", {"-MClkOnRClk", "3"}, 2,
             STORES(o.mclkOnRclk = 6, o.mclkOnRclkSet = 1)),
    Accepted("MClkOnRClk wraps", {"-MClkOnRClk", "4294967295"}, 2,
             STORES(o.mclkOnRclk = 2, o.mclkOnRclkSet = 1)),
};
INSTANTIATE_TEST_SUITE_P(ClockAndI2s, BoardOptions, ::testing::ValuesIn(kClockAndI2sCases),
                         ParseCaseName());

const std::vector<ParseCase> kRoutingCases = {
    Accepted("HDMISelect last", {"-HDMISelect"}, 1,
             STORES(o.hdmiSelectI2s = 1, o.hdmiSelectSpdif = 1)),
    Accepted("HDMISelect leaves a value", {"-HDMISelect", "0"}, 1,
             STORES(o.hdmiSelectI2s = 1, o.hdmiSelectSpdif = 1)),
    Accepted("HDMISelectI2S", {"-HDMISelectI2S"}, 1, STORES(o.hdmiSelectI2s = 1)),
    Accepted("HDMISelectSPDIF", {"-HDMISelectSPDIF", "1"}, 1, STORES(o.hdmiSelectSpdif = 1)),
    Accepted("AltOutI2S 1", {"-AltOutI2S", "1"}, 2, STORES(o.altOutI2s = 1, o.altOutI2sSet = 1)),
    Accepted("AltOutSPDIF 1", {"-AltOutSPDIF", "1"}, 2,
             STORES(o.altOutSpdif = 1, o.altOutSpdifSet = 1)),
    Accepted("AltInI2S 0", {"-AltInI2S", "0"}, 2, STORES(o.altInI2s = 0, o.altInI2sSet = 1)),
    Accepted("AltInSPDIF 1", {"-AltInSPDIF", "1"}, 2,
             STORES(o.altInSpdif = 1, o.altInSpdifSet = 1)),
    Refused("AltOutI2S 2", {"-AltOutI2S", "2"}),
    Refused("AltOutSPDIF 2", {"-AltOutSPDIF", "2"}),
    Refused("AltInI2S 256", {"-AltInI2S", "256"}),
    Refused("AltInSPDIF last", {"-AltInSPDIF"}),
    Accepted("BypassI2S 1", {"-BypassI2S", "1"}, 2, STORES(o.bypassI2s = 1, o.bypassI2sSet = 1)),
    Accepted("BypassSPDIF 1", {"-BypassSPDIF", "1"}, 2,
             STORES(o.bypassSpdif = 1, o.bypassSpdifSet = 1)),
    Accepted("DataPads 0", {"-DataPads", "0"}, 2, STORES(o.dataPads = 0, o.dataPadsSet = 1)),
    Accepted("SPDIFPad 1", {"-SPDIFPad", "1"}, 2, STORES(o.spdifPad = 1, o.spdifPadSet = 1)),
    Refused("BypassI2S 2", {"-BypassI2S", "2"}),
    Refused("BypassSPDIF 2", {"-BypassSPDIF", "2"}),
    Refused("DataPads 2", {"-DataPads", "2"}),
    Refused("SPDIFPad 2", {"-SPDIFPad", "2"}),
};
INSTANTIATE_TEST_SUITE_P(Routing, BoardOptions, ::testing::ValuesIn(kRoutingCases),
                         ParseCaseName());

const std::vector<ParseCase> kBoardCases = {
    Accepted("ChannelDelay 7 500", {"-ChannelDelay", "7", "500"}, 3,
             STORES(o.channelDelay.delay[7] = 500, o.channelDelaySet = 1)),
    Accepted("ChannelDelay 0 keeps the others", {"-ChannelDelay", "0", "23"}, 3,
             STORES(o.channelDelay.delay[0] = 23, o.channelDelaySet = 1), OtherDelays),
    Accepted("ChannelDelay untested delay", {"-ChannelDelay", "1", "4294967295"}, 3,
             STORES(o.channelDelay.delay[1] = 0xFFFFFFFF, o.channelDelaySet = 1)),
    Refused("ChannelDelay channel 8", {"-ChannelDelay", "8", "1"}),
    Refused("ChannelDelay channel max", {"-ChannelDelay", "4294967295", "1"}),
    Refused("ChannelDelay one value", {"-ChannelDelay", "1"}),
    Accepted("Mute", {"-Mute", "12", "257"}, 3,
             STORES(o.muteGpio.gpio = 12, o.muteGpio.level = 1, o.muteGpioSet = 1)),
    Accepted("RouteAudio", {"-RouteAudio", "4294967295", "1"}, 3,
             STORES(o.routeAudioGpio.gpio = 0xFFFFFFFF, o.routeAudioGpio.level = 1,
                    o.routeAudioGpioSet = 1)),
    Refused("Mute one value", {"-Mute", "12"}),
    Refused("RouteAudio no value", {"-RouteAudio"}),
};
INSTANTIATE_TEST_SUITE_P(Board, BoardOptions, ::testing::ValuesIn(kBoardCases), ParseCaseName());

TEST(I2sGivenMask, CollectsTheGivenMembers) {
    OutportsAudioOptions record = InitialisedRecord();
    ParseAll(ArgumentVector{"-I2SMSBFirst", "0", "-I2S16bit", "1"}, record);
    EXPECT_EQ(record.i2sGivenMask, 0x18u);
    ParseAll(ArgumentVector{"-I2SAlign", "0", "-I2SClockInvert", "1", "-I2SFrameInvert", "0"},
             record);
    EXPECT_EQ(record.i2sGivenMask, 0x1Fu);
}

TEST(HdmiSelect, TheTwoSingleRoutesAddUp) {
    OutportsAudioOptions record = InitialisedRecord();
    ParseAll(ArgumentVector{"-HDMISelectI2S", "-HDMISelectSPDIF"}, record);
    EXPECT_EQ(record.hdmiSelectI2s, 1);
    EXPECT_EQ(record.hdmiSelectSpdif, 1);
}

TEST(ChannelDelay, ALaterValueForTheSameChannelReplacesIt) {
    OutportsAudioOptions record = InitialisedRecord();
    ParseAll(ArgumentVector{"-ChannelDelay", "1", "23", "-ChannelDelay", "2", "7", "-ChannelDelay",
                            "1", "5"},
             record);
    const uint32_t expected[8] = {0, 5, 7, 0, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(record.channelDelay.delay[c], expected[c]) << "channel " << c;
    }
    EXPECT_EQ(record.channelDelay.sampleFrequency, 0u);
}

} // namespace
