// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Post-processing options: custom downmix, ProLogic IIx, mix mode, downmix
// and the two volume options with the full gain table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "outports_audio.h"
#include "support/parse_fixture.h"

namespace {

using namespace outports_audio_test;

// Checks how the post-processing options change the options record, comparing stored fields, given
// masks and gains with values worked out in advance. Tables of accepted and refused cases run
// through one parameterised body, instantiated once for switches and once for volumes. Separate
// tests cover what a single case cannot: the whole decibel range against a gain table, the effect
// of option order, and groups whose mask builds up over several options in one record. Records in
// those tests start from initialisedRecord(), so what an option leaves alone can be checked as
// well as what it sets.
class PostProcessingOptions : public ParseCaseTest {};

TEST_P(PostProcessingOptions, StoresOrRefuses) {
    // Both tables below share this body, so a new case needs only a table row.
    runParseCase(GetParam());
}

// The number after the arguments counts the option and its value, hence 2 throughout. Each "-PL2X"
// option owns one bit of pl2xGivenMask, from 0x001 for the mode to 0x400 for autoEx, and that bit
// is set even when the value is 0, as the dimension case shows. "-CustomDownmix" takes 256 and
// stores 0, the low byte of 0x100, whereas "-PL2XPanorama" must refuse 256: its test has to see
// the full number, since a narrowed 0 would pass as a valid switch.
const std::vector<ParseCase> switchCases = {
    accepted("CustomDownmix 1", {"-CustomDownmix", "1"}, 2,
             STORES(o.customDownmixEnable = 1, o.customDownmixSet = 1)),
    accepted("CustomDownmix 2", {"-CustomDownmix", "2"}, 2,
             STORES(o.customDownmixEnable = 2, o.customDownmixSet = 1)),
    accepted("CustomDownmix 256", {"-CustomDownmix", "256"}, 2,
             STORES(o.customDownmixEnable = 0, o.customDownmixSet = 1)),
    accepted("PL2XOn 1", {"-PL2XOn", "1"}, 2, STORES(o.pl2x.on = 1, o.pl2xGivenMask = 0x200)),
    accepted("PL2XAutoEX 1", {"-PL2XAutoEX", "1"}, 2,
             STORES(o.pl2x.autoEx = 1, o.pl2xGivenMask = 0x400)),
    accepted("PL2XAutoBalance 1", {"-PL2XAutoBalance", "1"}, 2,
             STORES(o.pl2x.autoBalance = 1, o.pl2xGivenMask = 0x002)),
    accepted("PL2XShelfFilter 1", {"-PL2XShelfFilter", "1"}, 2,
             STORES(o.pl2x.shelfFilter = 1, o.pl2xGivenMask = 0x008)),
    accepted("PL2XRsPolarity 1", {"-PL2XRsPolarity", "1"}, 2,
             STORES(o.pl2x.rsPolarity = 1, o.pl2xGivenMask = 0x020)),
    accepted("PL2XPanorama 1", {"-PL2XPanorama", "1"}, 2,
             STORES(o.pl2x.panorama = 1, o.pl2xGivenMask = 0x040)),
    accepted("PL2XCenterWidth", {"-PL2XCenterWidth", "4294967295"}, 2,
             STORES(o.pl2x.centerWidth = 0xFFFFFFFF, o.pl2xGivenMask = 0x080)),
    accepted("PL2XInvertedMatrix 1", {"-PL2XInvertedMatrix", "1"}, 2,
             STORES(o.pl2x.invertedMatrix = 1, o.pl2xGivenMask = 0x100)),
    accepted("PL2XDimension", {"-PL2XDimension", "0"}, 2,
             STORES(o.pl2x.dimension = 0, o.pl2xGivenMask = 0x004)),
    accepted("PL2XMode 9", {"-PL2XMode", "9"}, 2, STORES(o.pl2x.mode = 9, o.pl2xGivenMask = 0x001)),
    accepted("PL2XPCMScaleFactor", {"-PL2XPCMScaleFactor", "65536"}, 2,
             STORES(o.pl2x.pcmScaleFactor = 65536, o.pl2xGivenMask = 0x010)),
    refused("PL2XOn 2", {"-PL2XOn", "2"}),
    refused("PL2XAutoEX 2", {"-PL2XAutoEX", "2"}),
    refused("PL2XAutoBalance 2", {"-PL2XAutoBalance", "2"}),
    refused("PL2XShelfFilter 2", {"-PL2XShelfFilter", "2"}),
    refused("PL2XRsPolarity 2", {"-PL2XRsPolarity", "2"}),
    refused("PL2XPanorama 256", {"-PL2XPanorama", "256"}),
    refused("PL2XInvertedMatrix 2", {"-PL2XInvertedMatrix", "2"}),
    refused("PL2XMode missing", {"-PL2XMode"}),
    accepted("PPMixModeOn 1", {"-PPMixModeOn", "1"}, 2,
             STORES(o.ppMix.mixModeOn = 1, o.ppMixGivenMask = 1)),
    accepted("PPMixModeRedirect 0", {"-PPMixModeRedirect", "0"}, 2,
             STORES(o.ppMix.redirect = 0, o.ppMixGivenMask = 2)),
    refused("PPMixModeOn 2", {"-PPMixModeOn", "2"}),
    refused("PPMixModeRedirect 2", {"-PPMixModeRedirect", "2"}),
    accepted("PPDownMix 1", {"-PPDownMix", "1"}, 2, STORES(o.ppDownMix = 1, o.ppDownMixSet = 1)),
    refused("PPDownMix 2", {"-PPDownMix", "2"}),
};
INSTANTIATE_TEST_SUITE_P(Switches, PostProcessingOptions, ::testing::ValuesIn(switchCases),
                         ParseCaseName());

// Used in two ways: within STORES as the expected result of "-Volume 0", and as the last argument
// of cases that need known gains in the entries, so that a change to a neighbouring entry shows.
void allVolumesZeroDecibel(OutportsAudioOptions &o) {
    for (uint32_t i = 0; i < 12; ++i) {
        // In Q4.28 the value 1.0 is 1 << 28, or 0x10000000, which is 0 dB. The entry also holds
        // its own channel number, equal to its position in the array.
        o.channelVolume[i] = ChannelVolumeEntry{i, 0x10000000};
    }
}

// Limits are tried on both sides: channels 11 and 12, and volumes -48 and 24 against -49 and 25.
// "-ChannelVolume" consumes three arguments, so its accepted cases expect 3 instead of 2. The
// smallest int32 is refused by range like any other volume below -48, which matters because
// ZKasciiToInt32 leaves that same number behind for text that does not convert.
const std::vector<ParseCase> volumeCases = {
    accepted("ChannelVolume 11 -6", {"-ChannelVolume", "11", "-6"}, 3,
             STORES(o.channelVolume[11] = (ChannelVolumeEntry{11, 0x08000000}), o.volumeSet = 1)),
    accepted("ChannelVolume 5 1", {"-ChannelVolume", "5", "1"}, 3,
             STORES(o.channelVolume[5] = (ChannelVolumeEntry{5, 0x11F59AC4}), o.volumeSet = 1)),
    accepted("ChannelVolume 0 lowest", {"-ChannelVolume", "0", "-48"}, 3,
             STORES(o.channelVolume[0] = (ChannelVolumeEntry{0, 0x00100000}), o.volumeSet = 1)),
    accepted("ChannelVolume 3 keeps the others", {"-ChannelVolume", "3", "24"}, 3,
             STORES(o.channelVolume[3] = (ChannelVolumeEntry{3, 0xFFFFFFFF}), o.volumeSet = 1),
             allVolumesZeroDecibel),
    refused("ChannelVolume channel 12", {"-ChannelVolume", "12", "0"}),
    refused("ChannelVolume channel max", {"-ChannelVolume", "4294967295", "0"}),
    refused("ChannelVolume 25 dB", {"-ChannelVolume", "0", "25"}),
    refused("ChannelVolume -49 dB", {"-ChannelVolume", "0", "-49"}, allVolumesZeroDecibel),
    refused("ChannelVolume smallest", {"-ChannelVolume", "0", "-2147483648"}),
    refused("ChannelVolume one value", {"-ChannelVolume", "3"}),
    accepted("Volume 0", {"-Volume", "0"}, 2, STORES(allVolumesZeroDecibel(o), o.volumeSet = 1)),
    refused("Volume 25", {"-Volume", "25"}),
    refused("Volume -49", {"-Volume", "-49"}, allVolumesZeroDecibel),
    refused("Volume largest", {"-Volume", "2147483647"}),
    refused("Volume smallest", {"-Volume", "-2147483648"}),
    refused("Volume missing", {"-Volume"}),
};
INSTANTIATE_TEST_SUITE_P(Volumes, PostProcessingOptions, ::testing::ValuesIn(volumeCases),
                         ParseCaseName());

// The Q4.28 gain for each whole decibel from -48 to +24, as listed.
const uint32_t gainForDecibel[73] = {
    0x00100000, 0x0011F59C, 0x001428A4, 0x0016A09F, 0x001965FF, 0x001C823E, 0x00200000, 0x0023EB35,
    0x00285145, 0x002D413C, 0x0032CBFC, 0x0039047B, 0x00400000, 0x0047D66A, 0x0050A28B, 0x005A8279,
    0x006597FA, 0x007208F8, 0x00800000, 0x008FACD6, 0x00A14518, 0x00B504F3, 0x00CB2FF5, 0x00E411F0,
    0x01000000, 0x011F59AC, 0x01428A2F, 0x016A09E6, 0x01965FEA, 0x01C823E0, 0x02000000, 0x023EB358,
    0x0285145F, 0x02D413CD, 0x032CBFD5, 0x039047C1, 0x04000000, 0x047D66B1, 0x050A28BE, 0x05A82799,
    0x06597FA9, 0x07208F82, 0x08000000, 0x08FACD62, 0x0A14517D, 0x0B504F34, 0x0CB2FF53, 0x0E411F04,
    0x10000000, 0x11F59AC4, 0x1428A2FA, 0x16A09E67, 0x1965FEA6, 0x1C823E08, 0x20000000, 0x23EB3589,
    0x285145F5, 0x2D413CCF, 0x32CBFD4C, 0x39047C10, 0x40000000, 0x47D66B10, 0x50A28BE7, 0x5A82799A,
    0x6597FA95, 0x7208F81D, 0x80000000, 0x8FACD61C, 0xA14517C9, 0xB504F32F, 0xCB2FF523, 0xE411F032,
    0xFFFFFFFF,
};

// "-Volume" stores the listed gain for every volume in range, in all twelve
// entries, and changes nothing else.
TEST(VolumeGainTable, EveryVolumeStoresItsGainInAllChannels) {
    // Both ends are included, which makes 73 volumes, one for each entry of gainForDecibel.
    for (int decibel = -48; decibel <= 24; ++decibel) {
        std::string text = std::to_string(decibel);
        SCOPED_TRACE("-Volume " + text);
        ArgumentVector args{"-Volume", text.c_str()};
        OutportsAudioOptions record = initialisedRecord();
        OutportsAudioOptions expected;
        // A byte copy carries over padding too, so the comparison of whole records below cannot
        // fail on bytes that have no member.
        std::memcpy(&expected, &record, sizeof expected);
        for (uint32_t i = 0; i < 12; ++i) {
            // Adding 48 turns the volume into a table position: -48 gives 0, -6 gives 42
            // (0x08000000) and 24 gives 72. Gains double every 6 dB, so +24 dB would be 16.0, or
            // 2^32 in Q4.28; that does not fit in 32 bits and the last entry is 0xFFFFFFFF
            // instead.
            expected.channelVolume[i] = ChannelVolumeEntry{i, gainForDecibel[decibel + 48]};
        }
        expected.volumeSet = 1;
        uint32_t index = 0;
        ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk);
        EXPECT_EQ(index, 2u);
        // Comparing the whole record also catches a write to a member that has nothing to do with
        // volume.
        EXPECT_TRUE(sameBytes(expected, record));
    }
}

// Runs the same range through the option for one channel, so the two volume options cannot drift
// apart in their gains. Only the gain of entry 7 is compared here; the table cases above cover the
// neighbouring entries.
TEST(VolumeGainTable, ChannelVolumeUsesTheSameGains) {
    for (int decibel = -48; decibel <= 24; ++decibel) {
        std::string text = std::to_string(decibel);
        ArgumentVector args{"-ChannelVolume", "7", text.c_str()};
        OutportsAudioOptions record = initialisedRecord();
        uint32_t index = 0;
        ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk)
            << text;
        EXPECT_EQ(record.channelVolume[7].gain, gainForDecibel[decibel + 48]) << text;
    }
}

TEST(Volume, ChannelVolumeAfterVolumeChangesOneEntry) {
    OutportsAudioOptions record = initialisedRecord();
    // The order matters: "-Volume" fills the twelve entries first, then "-ChannelVolume" overrides
    // entry 3 alone.
    parseAll(ArgumentVector{"-Volume", "0", "-ChannelVolume", "3", "-6"}, record);
    for (uint32_t i = 0; i < 12; ++i) {
        // Entry 3 went from 0 dB to -6 dB, which halves 0x10000000 to 0x08000000.
        uint32_t gain = i == 3 ? 0x08000000 : 0x10000000;
        EXPECT_EQ(record.channelVolume[i].channel, i);
        EXPECT_EQ(record.channelVolume[i].gain, gain) << "entry " << i;
    }
}

// The reverse order of the test above: the later "-Volume" must win, so nothing of the earlier -6
// dB may survive in entry 3.
TEST(Volume, VolumeAfterChannelVolumeReplacesEveryEntry) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-ChannelVolume", "3", "-6", "-Volume", "0"}, record);
    for (uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(record.channelVolume[i].channel, i);
        EXPECT_EQ(record.channelVolume[i].gain, 0x10000000u) << "entry " << i;
    }
}

// The parser takes each group option alone; all eleven, in any order, make
// the complete mask, and nothing outside the named members changes.
TEST(Pl2xGivenMask, AllElevenOptionsMakeTheWholeGroup) {
    OutportsAudioOptions record = initialisedRecord();
    // The mode, center width and dimension get the distinct values 2, 4 and 5, so a value stored
    // in the wrong one of these members shows up below.
    parseAll(
        ArgumentVector{
            "-PL2XPCMScaleFactor", "1", "-PL2XAutoEX",         "1", "-PL2XOn",          "1",
            "-PL2XMode",           "2", "-PL2XCenterWidth",    "4", "-PL2XDimension",   "5",
            "-PL2XPanorama",       "1", "-PL2XRsPolarity",     "1", "-PL2XShelfFilter", "1",
            "-PL2XAutoBalance",    "1", "-PL2XInvertedMatrix", "1"},
        record);
    // Eleven bits from 0x001 to 0x400 add up to 0x7FF. A missing bit means that an option failed
    // to mark itself or that two options share a bit.
    EXPECT_EQ(record.pl2xGivenMask, 0x7FFu);
    // Members not assigned below stay zero, the reserved ones included, which is what lets the
    // memcmp detect a stray write to them.
    Pl2xSettings expected = {};
    expected.mode = 2;
    expected.autoBalance = 1;
    expected.dimension = 5;
    expected.shelfFilter = 1;
    expected.pcmScaleFactor = 1;
    expected.rsPolarity = 1;
    expected.panorama = 1;
    expected.centerWidth = 4;
    expected.invertedMatrix = 1;
    expected.on = 1;
    expected.autoEx = 1;
    EXPECT_EQ(std::memcmp(&record.pl2x, &expected, sizeof expected), 0)
        << "a reserved byte of pl2x was written";
}

TEST(PpMixGivenMask, BothOptionsMakeTheWholeGroup) {
    OutportsAudioOptions record = initialisedRecord();
    parseAll(ArgumentVector{"-PPMixModeRedirect", "0", "-PPMixModeOn", "1"}, record);
    // Redirect contributes 2 although its value is 0, and the mix mode contributes 1. The mask
    // tells that an option was given, not what it was set to.
    EXPECT_EQ(record.ppMixGivenMask, 3u);
    EXPECT_EQ(record.ppMix.mixModeOn, 1);
    EXPECT_EQ(record.ppMix.redirect, 0);
    EXPECT_EQ(record.ppMix.reserved, 0);
}

TEST(CustomDownmix, LeavesTheSetUpAsInitStoredIt) {
    OutportsAudioOptions record = initialisedRecord();
    // Taken before parsing, because the test compares the pointer itself: the option may switch
    // the downmix on but must not point the record at another table.
    const int32_t *table = record.customDownmix.coefficients;
    parseAll(ArgumentVector{"-CustomDownmix", "1"}, record);
    EXPECT_EQ(record.customDownmix.channelAssignment, 35u);
    EXPECT_EQ(record.customDownmix.coefficients, table);
}

} // namespace
