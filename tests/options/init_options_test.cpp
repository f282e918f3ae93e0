// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Init's defaults, the speaker table and the default coefficient table.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "outports_audio.h"
#include "support/parse_fixture.h"
#include "support/record_members.h"
#include "support/speaker_configurations.h"

namespace {

using outports_audio_test::differingMembers;
using outports_audio_test::initialisedRecord;

// The record that Init must produce, written out member by member: every byte
// 0 except the nonzero defaults. The coefficient address is taken from the
// record under test; its table is checked on its own below.
OutportsAudioOptions expectedDefaults(const int32_t *coefficients) {
    OutportsAudioOptions expected;
    std::memset(&expected, 0, sizeof expected);
    expected.engineIndex = -1;
    expected.outputMode = 3;
    expected.speakerConfig = 2;
    expected.masterClockFactor = 1;
    expected.audioSpeedN = 1;
    expected.audioSpeedM = 1;
    expected.serialOut = 1;
    expected.karaokeMode = 3;
    expected.pl2x.mode = 3;
    expected.pl2x.dimension = 7;
    expected.pl2x.centerWidth = 3;
    expected.ppMix.redirect = 1;
    expected.i2sFormat.align = 1;
    expected.i2sFormat.sclkInvert = 1;
    expected.i2sFormat.frameInvert = 1;
    expected.i2sFormat.msbFirst = 1;
    expected.customDownmix.channelAssignment = 35;
    expected.customDownmix.coefficients = coefficients;
    return expected;
}

TEST(InitOptions, NullRecordIsRefused) {
    EXPECT_EQ(OutportsAudioInitOptions(nullptr), StatusBadParameter);
}

// Every member, reserved bytes inside the sub-records included, gets its
// default whatever the record held before.
TEST(InitOptions, WritesEveryMemberWhateverTheRecordHeld) {
    for (unsigned fill : {0x00u, 0xFFu, 0xAAu, 0x55u}) {
        SCOPED_TRACE("filled with " + std::to_string(fill));
        OutportsAudioOptions record = initialisedRecord(static_cast<unsigned char>(fill));
        ASSERT_NE(record.customDownmix.coefficients, nullptr);
        OutportsAudioOptions expected = expectedDefaults(record.customDownmix.coefficients);
        EXPECT_EQ(differingMembers(expected, record, false), "");
    }
}

// The sub-records go to the engine byte for byte, so not one of their bytes
// may depend on what the record held before Init: on a 64-bit host the four
// bytes before the coefficient address included.
TEST(InitOptions, LeavesNoPayloadByteUndefined) {
    const OutportsAudioOptions zeros = initialisedRecord(0x00);
    const OutportsAudioOptions ones = initialisedRecord(0xFF);
    const struct {
        const char *name;
        size_t offset;
        size_t size;
    } payloads[] = {
        {"muteGpio", offsetof(OutportsAudioOptions, muteGpio), sizeof(GpioSetting)},
        {"routeAudioGpio", offsetof(OutportsAudioOptions, routeAudioGpio), sizeof(GpioSetting)},
        {"pl2x", offsetof(OutportsAudioOptions, pl2x), sizeof(Pl2xSettings)},
        {"channelDelay", offsetof(OutportsAudioOptions, channelDelay),
         sizeof(ChannelDelaySettings)},
        {"ppMix", offsetof(OutportsAudioOptions, ppMix), sizeof(PpMixSettings)},
        {"i2sFormat", offsetof(OutportsAudioOptions, i2sFormat), sizeof(I2sFormat)},
        {"customDownmix", offsetof(OutportsAudioOptions, customDownmix),
         sizeof(CustomDownmixSettings)},
        {"channelVolume", offsetof(OutportsAudioOptions, channelVolume),
         sizeof zeros.channelVolume},
    };
    for (const auto &payload : payloads) {
        EXPECT_EQ(std::memcmp(reinterpret_cast<const unsigned char *>(&zeros) + payload.offset,
                              reinterpret_cast<const unsigned char *>(&ones) + payload.offset,
                              payload.size),
                  0)
            << payload.name;
    }
}

TEST(InitOptions, ResetsAnEngineIndexAndEveryMark) {
    OutportsAudioOptions record = initialisedRecord();
    record.engineIndex = 1;
    record.outputModeSet = 1;
    record.pl2xGivenMask = 0x7FF;
    record.hdmiSelectI2s = 1;
    record.channelVolume[3].gain = 0x10000000;
    ASSERT_EQ(OutportsAudioInitOptions(&record), StatusOk);
    OutportsAudioOptions expected = expectedDefaults(record.customDownmix.coefficients);
    EXPECT_EQ(differingMembers(expected, record, false), "");
}

TEST(DefaultDownmixCoefficients, OneSharedTableWithSevenEntries) {
    OutportsAudioOptions first = initialisedRecord(0x00);
    OutportsAudioOptions second = initialisedRecord(0xFF);
    ASSERT_EQ(first.customDownmix.coefficients, second.customDownmix.coefficients);
    const int32_t *table = first.customDownmix.coefficients;
    int32_t expected[64] = {};
    expected[0] = 0x06A09E66;
    expected[2] = 0x095F6198;
    expected[4] = 0x04AFB0CC;
    expected[9] = 0x06A09E66;
    expected[10] = 0x095F6198;
    expected[13] = 0x04AFB0CC;
    expected[27] = 0x06A09E66;
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(table[i], expected[i]) << "entry " << i;
    }
}

using outports_audio_test::speakerRows;

TEST(SpeakerConfigurations, TenRowsInOrderWithTheirCodes) {
    static_assert(sizeof zkoutports_audio_channels / sizeof zkoutports_audio_channels[0] == 10,
                  "ten speaker configurations");
    for (int row = 0; row < 10; ++row) {
        ASSERT_NE(zkoutports_audio_channels[row].name, nullptr) << "row " << row;
        EXPECT_STREQ(zkoutports_audio_channels[row].name, speakerRows[row].name);
        EXPECT_EQ(zkoutports_audio_channels[row].code, speakerRows[row].code)
            << speakerRows[row].name;
    }
}

} // namespace
