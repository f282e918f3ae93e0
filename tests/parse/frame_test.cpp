// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The calling contract that all options share: recognition, value
// availability, the record pointer, the index, and the refusals of bad
// calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "outports_audio.h"
#include "support/counts.h"
#include "support/parse_fixture.h"

namespace {

using namespace outports_audio_test;

// Each option with the number of values it takes and values that it accepts.
// "-ExtClk" takes an optional value; it is listed with none.
struct OptionSample {
    const char *name;
    uint32_t valueCount;
    const char *first;
    const char *second;
};

const OptionSample optionSamples[OUTPORTS_AUDIO_TEST_HELP_ROWS] = {
    {"-SPDIF", 1, "u", nullptr},
    {"-MutePCM", 1, "1", nullptr},
    {"-AudioCodecOutMode", 1, "1", nullptr},
    {"-DualMode", 1, "left", nullptr},
    {"-BassMode", 1, "1", nullptr},
    {"-LFE", 1, "1", nullptr},
    {"-ltrt", 0, nullptr, nullptr},
    {"-loro", 0, nullptr, nullptr},
    {"-SurroundAsStream", 1, "1", nullptr},
    {"-SpeakerConfig", 1, "LCR", nullptr},
    {"-sf", 1, "48000", nullptr},
    {"-ExtClk", 0, nullptr, nullptr},
    {"-SubcodeBit", 1, "1", nullptr},
    {"-CenterUp", 1, "1", nullptr},
    {"-SPDIF16BitDownsample", 1, "1", nullptr},
    {"-I2StoSPDIF", 1, "1", nullptr},
    {"-SerialOut", 1, "0", nullptr},
    {"-KaraokeMode", 1, "left", nullptr},
    {"-ChannelStatus", 2, "1", "1"},
    {"-MasterClockFactor", 1, "128", nullptr},
    {"-AudioSpeed", 2, "1", "2"},
    {"-I2SAlign", 1, "0", nullptr},
    {"-I2SClockInvert", 1, "0", nullptr},
    {"-I2SFrameInvert", 1, "0", nullptr},
    {"-I2SMSBFirst", 1, "0", nullptr},
    {"-I2S16bit", 1, "1", nullptr},
    {"-HDMISelect", 0, nullptr, nullptr},
    {"-HDMISelectI2S", 0, nullptr, nullptr},
    {"-HDMISelectSPDIF", 0, nullptr, nullptr},
    {"-AltOutI2S", 1, "1", nullptr},
    {"-AltOutSPDIF", 1, "1", nullptr},
    {"-AltInI2S", 1, "1", nullptr},
    {"-AltInSPDIF", 1, "1", nullptr},
    {"-ChannelDelay", 2, "1", "23"},
    {"-Mute", 2, "12", "1"},
    {"-RouteAudio", 2, "13", "1"},
    {"-CustomDownmix", 1, "1", nullptr},
    {"-PL2XOn", 1, "1", nullptr},
    {"-PL2XAutoEX", 1, "1", nullptr},
    {"-PL2XAutoBalance", 1, "1", nullptr},
    {"-PL2XShelfFilter", 1, "1", nullptr},
    {"-PL2XRsPolarity", 1, "1", nullptr},
    {"-PL2XPanorama", 1, "1", nullptr},
    {"-PL2XCenterWidth", 1, "1", nullptr},
    {"-PL2XInvertedMatrix", 1, "1", nullptr},
    {"-PL2XDimension", 1, "1", nullptr},
    {"-PL2XMode", 1, "1", nullptr},
    {"-PL2XPCMScaleFactor", 1, "1", nullptr},
    {"-PPMixModeOn", 1, "1", nullptr},
    {"-PPMixModeRedirect", 1, "0", nullptr},
    {"-PPDownMix", 1, "1", nullptr},
    {"-MClkOnRClk", 1, "1", nullptr},
    {"-ChannelVolume", 2, "1", "-6"},
    {"-Volume", 1, "-6", nullptr},
    {"-BypassI2S", 1, "1", nullptr},
    {"-BypassSPDIF", 1, "1", nullptr},
    {"-DataPads", 1, "1", nullptr},
    {"-SPDIFPad", 1, "1", nullptr},
};

// The argument vector "host" "x" option values... with the option at index 2.
std::vector<const char *> AtIndexTwo(const OptionSample &option, uint32_t values) {
    std::vector<const char *> texts = {"host", "x", option.name};
    if (values >= 1) {
        texts.push_back(option.first);
    }
    if (values >= 2) {
        texts.push_back(option.second);
    }
    return texts;
}

TEST(ParseFrame, OptionTableMatchesTheHelpTable) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    ASSERT_EQ(count, OUTPORTS_AUDIO_TEST_HELP_ROWS);
    for (uint32_t row = 0; row < count; ++row) {
        EXPECT_STREQ(table[row].name, optionSamples[row].name);
    }
}

// Each option with its values is accepted and moves the index past them,
// whether it ends the vector or another argument follows.
TEST(ParseFrame, EveryOptionAdvancesPastItsValues) {
    for (const OptionSample &option : optionSamples) {
        SCOPED_TRACE(option.name);
        std::vector<const char *> texts = AtIndexTwo(option, option.valueCount);
        uint32_t expectedIndex = static_cast<uint32_t>(texts.size());
        for (bool followed : {false, true}) {
            if (followed) {
                texts.push_back("-ltrt");
            }
            ArgumentVector args(texts);
            OutportsAudioOptions record = initialisedRecord();
            uint32_t index = 2;
            EXPECT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record),
                      StatusOk);
            EXPECT_EQ(index, expectedIndex);
        }
    }
}

// A needed value beyond the end of the vector is missing: refused, and no
// value is taken from past the count (the vector holds exactly count texts).
TEST(ParseFrame, MissingValueAtTheEndIsRefused) {
    for (const OptionSample &option : optionSamples) {
        for (uint32_t present = 0; present < option.valueCount; ++present) {
            SCOPED_TRACE(std::string(option.name) + " with " + std::to_string(present));
            ArgumentVector args(AtIndexTwo(option, present));
            OutportsAudioOptions record = initialisedRecord();
            expectRefused(args, 2, record);
        }
    }
}

TEST(ParseFrame, MissingValueIsRefusedEvenWhenTheVectorContinuesInMemory) {
    // The count ends the vector, not the texts that the host happens to have.
    ArgumentVector args{"-ChannelVolume", "3", "-6"};
    OutportsAudioOptions record = initialisedRecord();
    OutportsAudioOptions before;
    std::memcpy(&before, &record, sizeof before);
    uint32_t index = 0;
    EXPECT_EQ(OutportsAudioParseOptions(2, args.data(), &index, &record), StatusBadValue);
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(sameBytes(before, record));
}

// Every recognised option tests the record pointer, value-less ones included.
TEST(ParseFrame, NullRecordIsRefusedForEveryOption) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    for (uint32_t row = 0; row < count; ++row) {
        SCOPED_TRACE(table[row].name);
        for (uint32_t values : {0u, 1u, 2u}) {
            ArgumentVector args{"x", table[row].name, "1", "1"};
            uint32_t argc = 2 + values;
            uint32_t index = 1;
            EXPECT_EQ(OutportsAudioParseOptions(argc, args.data(), &index, nullptr),
                      StatusBadValue);
            EXPECT_EQ(index, 1u);
        }
    }
}

TEST(ParseFrame, UnknownArgumentsLeaveIndexAndRecord) {
    const char *unknown[] = {"",         "-",       "SPDIF",   "-spdif",
                             "-SPDIFX",  "-SPDIF ", " -SPDIF", "-SPDIFPa",
                             "-Volumes", "-volume", "-ltrT",   "-HDMISelectI",
                             "--SPDIF",  "-PL2XON", "u",       "-sf=48000"};
    for (const char *text : unknown) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        ArgumentVector args{"host", text, "1", "1"};
        OutportsAudioOptions record = initialisedRecord();
        expectRefused(args, 1, record, StatusUnknownOption);
        uint32_t index = 1;
        EXPECT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, nullptr),
                  StatusUnknownOption);
        EXPECT_EQ(index, 1u);
    }
}

// Names that begin with another name are told apart as whole texts.
TEST(ParseFrame, LongerNamesAreNotTakenForTheirPrefix) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-SPDIF16BitDownsample", "1", "-SPDIFPad", "1"}, record);
    EXPECT_EQ(record.spdif16BitDownsample, 1);
    EXPECT_EQ(record.spdifPad, 1);
    EXPECT_EQ(record.spdifPadSet, 1);
    EXPECT_EQ(record.outputModeSet, 0);
    EXPECT_EQ(record.outputMode, 3u);

    record = initialisedRecord();
    parseAll(ArgumentVector{"-HDMISelectI2S"}, record);
    EXPECT_EQ(record.hdmiSelectI2s, 1);
    EXPECT_EQ(record.hdmiSelectSpdif, 0);

    record = initialisedRecord();
    parseAll(ArgumentVector{"-HDMISelectSPDIF"}, record);
    EXPECT_EQ(record.hdmiSelectI2s, 0);
    EXPECT_EQ(record.hdmiSelectSpdif, 1);
}

TEST(ParseFrame, OptionAtIndexFiveOfSeven) {
    ArgumentVector args{"a", "b", "c", "d", "e", "-LFE", "1"};
    OutportsAudioOptions record = initialisedRecord();
    uint32_t index = 5;
    ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk);
    EXPECT_EQ(index, 7u);
    EXPECT_EQ(record.lfe, 1);
}

// Calls that a careless host might make are refused without touching
// anything: no vector, no index, an index at or past the count, or a null
// text at the index.
TEST(ParseFrame, BadCallsAreRefusedAndChangeNothing) {
    ArgumentVector args{"-LFE", "1"};
    ArgumentVector withNull{"-LFE", nullptr, "1"};
    OutportsAudioOptions record = initialisedRecord();
    OutportsAudioOptions before;
    std::memcpy(&before, &record, sizeof before);

    uint32_t index = 0;
    EXPECT_EQ(OutportsAudioParseOptions(args.count(), nullptr, &index, &record), StatusBadValue);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(OutportsAudioParseOptions(args.count(), args.data(), nullptr, &record),
              StatusBadValue);
    for (uint32_t past : {2u, 3u, UINT32_MAX}) {
        index = past;
        EXPECT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record),
                  StatusBadValue);
        EXPECT_EQ(index, past);
    }
    index = 0;
    EXPECT_EQ(OutportsAudioParseOptions(0, args.data(), &index, &record), StatusBadValue);
    EXPECT_EQ(index, 0u);
    index = 1;
    EXPECT_EQ(OutportsAudioParseOptions(withNull.count(), withNull.data(), &index, &record),
              StatusBadValue);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(OutportsAudioParseOptions(withNull.count(), withNull.data(), &index, nullptr),
              StatusBadValue);
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(sameBytes(before, record));
}

// A null text where a value is needed is refused like a missing value.
TEST(ParseFrame, NullValueTextIsRefused) {
    const std::vector<std::vector<const char *>> vectors = {
        {"-SPDIF", nullptr},
        {"-LFE", nullptr},
        {"-sf", nullptr},
        {"-SpeakerConfig", nullptr},
        {"-ChannelStatus", nullptr, "1"},
        {"-ChannelStatus", "1", nullptr},
        {"-ChannelVolume", "1", nullptr},
        {"-Volume", nullptr},
        {"-BassMode", nullptr},
        {"-Mute", "1", nullptr},
    };
    for (const auto &texts : vectors) {
        SCOPED_TRACE(texts[0]);
        ArgumentVector args(texts);
        OutportsAudioOptions record = initialisedRecord();
        expectRefused(args, 0, record);
    }
}

TEST(ParseFrame, ExtClkTakesANullNextTextAsNoValue) {
    ArgumentVector args{"-ExtClk", nullptr};
    OutportsAudioOptions record = initialisedRecord();
    record.externalClockFrequency = 5;
    uint32_t index = 0;
    ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(record.externalClock, 1);
    EXPECT_EQ(record.externalClockFrequency, 0u);
}

// A refused value leaves the marks of an earlier accepted occurrence, and
// a repeated option replaces the value while the mark stays set.
TEST(ParseFrame, LaterOccurrenceReplacesTheValue) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-LFE", "1", "-LFE", "0"}, record);
    EXPECT_EQ(record.lfe, 0);
    EXPECT_EQ(record.lfeSet, 1);
    expectRefused(ArgumentVector{"-LFE", "2"}, 0, record);
}

} // namespace
