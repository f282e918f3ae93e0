// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The stand-in SDK's routines as its header documents them, and what their
// answer to text that is not a number means for the options.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/parse_fixture.h"
#include "zksdk.h"

namespace {

using namespace outports_audio_test;

// Pins down the SDK routines that the option parser's results depend on: text to number
// conversion, text comparison and memory fill. The conversion tests run tables of texts and check
// both the status and the number left behind, which on failure is a fixed marker, UINT32_MAX or
// INT32_MIN. The last two tests follow those markers into the parser, where options with a range
// test refuse them and options without one store them.
struct UnsignedCase {
    const char *text;
    uint32_t value;
    bool converts;
};

TEST(ZKasciiToUInt32, ConvertsWholeNumbersAndRefusesTheRest) {
    const UnsignedCase cases[] = {
        {"0", 0, true},
        {"48000", 48000, true},
        {"007", 7, true},
        {"4294967295", UINT32_MAX, true},
        {"0x1F", 0x1F, true},
        {"0XfF", 0xFF, true},
        {"0xFFFFFFFF", UINT32_MAX, true},
        {"4294967296", UINT32_MAX, false},
        {"99999999999999999999", UINT32_MAX, false},
        {"0x100000000", UINT32_MAX, false},
        {"", UINT32_MAX, false},
        {"0x", UINT32_MAX, false},
        {"-1", UINT32_MAX, false},
        {"+1", UINT32_MAX, false},
        {" 1", UINT32_MAX, false},
        {"1 ", UINT32_MAX, false},
        {"48k", UINT32_MAX, false},
        {"loud", UINT32_MAX, false},
        {"0x1G", UINT32_MAX, false},
    };
    for (const UnsignedCase &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        ArgumentVector args{c.text};
        // 12345 is no expected result, so a routine that fails without writing its output is
        // caught.
        uint32_t value = 12345;
        Status status = ZKasciiToUInt32(args.at(0), &value);
        EXPECT_EQ(value, c.value);
        // The marker alone cannot tell failure from success, since "4294967295" converts to the
        // same UINT32_MAX; the status decides.
        if (c.converts) {
            EXPECT_EQ(status, StatusOk);
        } else {
            // Any status other than StatusOk will do, so the exact failure code is left open.
            EXPECT_NE(status, StatusOk);
        }
    }
    uint32_t value = 12345;
    EXPECT_NE(ZKasciiToUInt32(nullptr, &value), StatusOk);
    // A null text must still write the marker, just as unreadable text does.
    EXPECT_EQ(value, UINT32_MAX);
}

struct SignedCase {
    const char *text;
    // For refused texts this is INT32_MIN, even when the number was too large: "2147483648" is one
    // past the maximum and yields the minimum, not a clamped maximum.
    int32_t value;
    bool converts;
};

TEST(ZKasciiToInt32, ConvertsWholeNumbersAndRefusesTheRest) {
    const SignedCase cases[] = {
        {"0", 0, true},
        {"-6", -6, true},
        {"24", 24, true},
        {"2147483647", INT32_MAX, true},
        {"-2147483648", INT32_MIN, true},
        {"0x7FFFFFFF", INT32_MAX, true},
        {"2147483648", INT32_MIN, false},
        {"-2147483649", INT32_MIN, false},
        {"", INT32_MIN, false},
        {"-", INT32_MIN, false},
        {"--1", INT32_MIN, false},
        {"+1", INT32_MIN, false},
        {" -1", INT32_MIN, false},
        {"-1 ", INT32_MIN, false},
        {"loud", INT32_MIN, false},
        {"48k", INT32_MIN, false},
    };
    for (const SignedCase &c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        ArgumentVector args{c.text};
        int32_t value = 12345;
        Status status = ZKasciiToInt32(args.at(0), &value);
        EXPECT_EQ(value, c.value);
        if (c.converts) {
            EXPECT_EQ(status, StatusOk);
        } else {
            EXPECT_NE(status, StatusOk);
        }
    }
    int32_t value = 12345;
    EXPECT_NE(ZKasciiToInt32(nullptr, &value), StatusOk);
    EXPECT_EQ(value, INT32_MIN);
}

// The result is nonzero for equal texts, the opposite of strcmp. A prefix does not match in either
// direction, and a null text counts as unequal.
TEST(ZKCompareAscii, WholeTextCaseSensitiveEquality) {
    EXPECT_NE(ZKCompareAscii("-SPDIF", "-SPDIF"), 0u);
    EXPECT_NE(ZKCompareAscii("", ""), 0u);
    EXPECT_EQ(ZKCompareAscii("-SPDIF", "-SPDIFPad"), 0u);
    EXPECT_EQ(ZKCompareAscii("-SPDIFPad", "-SPDIF"), 0u);
    EXPECT_EQ(ZKCompareAscii("mix", "Mix"), 0u);
    EXPECT_EQ(ZKCompareAscii("", "c"), 0u);
    EXPECT_EQ(ZKCompareAscii(nullptr, "c"), 0u);
}

TEST(ZKMemset, FillsExactlyTheGivenBytes) {
    unsigned char bytes[8];
    std::memset(bytes, 0x11, sizeof bytes);
    // Only the low byte of the fill value counts, so 0x1AB writes 0xAB. The two bytes left at 0x11
    // on either side reveal a fill that starts early or runs long.
    EXPECT_EQ(ZKMemset(bytes + 2, 0x1AB, 4), bytes + 2);
    const unsigned char expected[8] = {0x11, 0x11, 0xAB, 0xAB, 0xAB, 0xAB, 0x11, 0x11};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

// Text that does not convert leaves a value that every tested option refuses.
TEST(StandInConversions, OptionsWithATestRefuseWords) {
    // A failed conversion turns into a number outside the option's range: "one" becomes
    // UINT32_MAX, which is no channel below 12, and "loud" becomes INT32_MIN, far below -48 dB.
    const std::vector<std::vector<const char *>> vectors = {
        {"-Volume", "loud"},
        {"-sf", "48k"},
        {"-ChannelVolume", "1", "loud"},
        {"-ChannelVolume", "one", "0"},
        {"-LFE", "on"},
        {"-MutePCM", "yes"},
        {"-AudioCodecOutMode", "x"},
        {"-I2StoSPDIF", "LR"},
        {"-MasterClockFactor", "128x"},
        {"-ChannelDelay", "x", "1"},
        {"-PL2XOn", " 1"},
        {"-DataPads", ""},
    };
    for (const auto &texts : vectors) {
        SCOPED_TRACE(std::string(texts[0]) + " " + texts[1]);
        OutportsAudioOptions record = initialisedRecord();
        expectRefused(ArgumentVector(texts), 0, record);
    }
}

TEST(StandInConversions, UncheckedOptionsStoreTheMarkerValue) {
    OutportsAudioOptions record = initialisedRecord();
    // These two options accept any number, so the parse succeeds and the marker lands in the
    // record. "48k" is not cut down to 48.
    parseAll(ArgumentVector{"-BassMode", "loud", "-PL2XMode", "48k"}, record);
    EXPECT_EQ(record.bassMode, UINT32_MAX);
    EXPECT_EQ(record.pl2x.mode, UINT32_MAX);
}

} // namespace
