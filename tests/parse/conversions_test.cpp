// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// How the parser turns value texts into numbers, seen through the recorded
// SDK routines: which routine converts which text, where the number goes,
// and that the routine's status is not looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/parse_fixture.h"
#include "support/recording_sdk.h"

namespace {

using namespace outports_audio_test;

class Conversions : public ::testing::Test {
  protected:
    void SetUp() override { sdkLog = SdkLog{}; }
    void TearDown() override { sdkLog = SdkLog{}; }
};

// The parser reads the value word after converting and does not look at the
// routine's status.
TEST_F(Conversions, StatusIsNotLookedAt) {
    sdkLog.conversionsReportFailure = true;
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-BassMode", "8", "-LFE", "1", "-sf", "48000", "-Volume", "-6",
                            "-ExtClk", "27000000"},
             record);
    EXPECT_EQ(record.bassMode, 8u);
    EXPECT_EQ(record.lfe, 1);
    EXPECT_EQ(record.sampleFrequency, 48000u);
    EXPECT_EQ(record.channelVolume[0].gain, 0x08000000u);
    EXPECT_EQ(record.externalClockFrequency, 27000000u);
}

// "-ExtClk" alone converts its value straight into the record: whatever the
// routine leaves there is the frequency, with no value word between.
TEST_F(Conversions, ExtClkConvertsIntoTheRecordField) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-ExtClk", "27000000"}, record);
    ASSERT_EQ(sdkLog.conversions.size(), 1u);
    EXPECT_EQ(sdkLog.conversions[0].routine, Routine::ZKasciiToUInt32);
    EXPECT_EQ(sdkLog.conversions[0].destination, &record.externalClockFrequency);
}

// The routine that converts each value. The stand-in SDK refuses the same
// texts with either routine, so only the recorded call tells them apart.
struct RoutineCase {
    std::vector<const char *> args;
    std::vector<Routine> routines; // one per value text, in argument order
};

void PrintTo(const RoutineCase &row, std::ostream *os) {
    for (const char *text : row.args) {
        *os << text << ' ';
    }
}

class ConversionRoutine : public ::testing::TestWithParam<RoutineCase> {
  protected:
    void SetUp() override { sdkLog = SdkLog{}; }
    void TearDown() override { sdkLog = SdkLog{}; }
};

TEST_P(ConversionRoutine, EachValueGoesThroughItsRoutine) {
    const RoutineCase &row = GetParam();
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector(row.args), record);
    ASSERT_EQ(sdkLog.conversions.size(), row.routines.size());
    for (size_t k = 0; k < row.routines.size(); ++k) {
        EXPECT_EQ(sdkLog.conversions[k].routine, row.routines[k]) << "value " << k;
        EXPECT_EQ(sdkLog.conversions[k].text, row.args[1 + k]) << "value " << k;
    }
}

constexpr Routine unsignedRoutine = Routine::ZKasciiToUInt32;
constexpr Routine signedRoutine = Routine::ZKasciiToInt32;

INSTANTIATE_TEST_SUITE_P(
    Options, ConversionRoutine,
    ::testing::Values(RoutineCase{{"-sf", "48000"}, {signedRoutine}},
                      RoutineCase{{"-Volume", "-6"}, {signedRoutine}},
                      RoutineCase{{"-ChannelVolume", "4", "-6"}, {unsignedRoutine, signedRoutine}},
                      RoutineCase{{"-ChannelDelay", "2", "15"}, {unsignedRoutine, unsignedRoutine}},
                      RoutineCase{{"-BassMode", "8"}, {unsignedRoutine}},
                      RoutineCase{{"-MasterClockFactor", "128"}, {unsignedRoutine}},
                      RoutineCase{{"-MClkOnRClk", "1"}, {unsignedRoutine}},
                      RoutineCase{{"-ExtClk", "27000000"}, {unsignedRoutine}},
                      RoutineCase{{"-SPDIF", "c"}, {}}, // a keyword is compared, not converted
                      RoutineCase{{"-ltrt"}, {}}));

} // namespace
