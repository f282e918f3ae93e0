// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Which texts the parser compares, seen through the SDK routines. This
// program links its own definitions of the four routines instead of the
// stand-in SDK: the library resolves them from the process, so every call
// lands here, is recorded, and is answered by an equivalent implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/sdk_routines.h"
#include "support/parse_fixture.h"

namespace {

struct Comparison {
    const char *text; // the first operand, by address
    std::string reference;
    uint32_t result;
};

struct FillCall {
    const void *destination;
    int value;
    uint32_t size;
};

// What the routines below record, and how they answer; reset by each test.
struct SdkLog {
    std::vector<Comparison> comparisons;
    std::vector<FillCall> fills;
    std::vector<const void *> unsignedDestinations; // of ZKasciiToUInt32, in call order
    // '?' in the first operand matches any one character: lets a test make
    // two keywords of one list compare equal.
    bool wildcard = false;
    // The conversions store the number but report failure.
    bool conversionsReportFailure = false;
};

SdkLog sdkLog;

bool EqualTexts(const char *text, const char *reference) {
    if (text == nullptr || reference == nullptr) {
        return false;
    }
    if (!sdkLog.wildcard) {
        return std::strcmp(text, reference) == 0;
    }
    size_t length = std::strlen(text);
    if (length != std::strlen(reference)) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '?' && text[i] != reference[i]) {
            return false;
        }
    }
    return true;
}

// Plain decimal with an optional '-' for the signed routine: all that these
// tests pass. Anything else gives the same values as the stand-in SDK.
bool Decimal(const char *text, bool allowMinus, int64_t &number) {
    if (text == nullptr) {
        return false;
    }
    bool negative = allowMinus && *text == '-';
    const char *digit = negative ? text + 1 : text;
    if (*digit == '\0') {
        return false;
    }
    int64_t magnitude = 0;
    for (; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || magnitude > 0xFFFFFFFFLL) {
            return false;
        }
        magnitude = magnitude * 10 + (*digit - '0');
    }
    number = negative ? -magnitude : magnitude;
    return true;
}

Status ConversionStatus(bool converted) {
    return converted && !sdkLog.conversionsReportFailure ? StatusOk : StatusBadValue;
}

} // namespace

extern "C" uint32_t ZKCompareAscii(const char *text, const char *reference) {
    uint32_t result = EqualTexts(text, reference) ? 1u : 0u;
    sdkLog.comparisons.push_back({text, reference == nullptr ? "<null>" : reference, result});
    return result;
}

extern "C" Status ZKasciiToUInt32(const char *text, uint32_t *value) {
    sdkLog.unsignedDestinations.push_back(value);
    int64_t number = 0;
    bool converted = Decimal(text, false, number) && number <= UINT32_MAX;
    *value = converted ? static_cast<uint32_t>(number) : UINT32_MAX;
    return ConversionStatus(converted);
}

extern "C" Status ZKasciiToInt32(const char *text, int32_t *value) {
    int64_t number = 0;
    bool converted = Decimal(text, true, number) && number >= INT32_MIN && number <= INT32_MAX;
    *value = converted ? static_cast<int32_t>(number) : INT32_MIN;
    return ConversionStatus(converted);
}

extern "C" void *ZKMemset(void *destination, int value, uint32_t size) {
    sdkLog.fills.push_back({destination, value, size});
    std::memset(destination, value, size);
    return destination;
}

namespace {

using namespace outports_audio_test;

class ComparisonOrder : public ::testing::Test {
  protected:
    void SetUp() override { sdkLog = SdkLog{}; }
    void TearDown() override { sdkLog = SdkLog{}; }

    // The references compared with the text at this address, in call order.
    static std::vector<std::string> ComparedWith(const char *text) {
        std::vector<std::string> references;
        for (const Comparison &c : sdkLog.comparisons) {
            if (c.text == text) {
                references.push_back(c.reference);
            }
        }
        return references;
    }

    static Status Parse(const ArgumentVector &args, OutportsAudioOptions &record) {
        uint32_t index = 0;
        return OutportsAudioParseOptions(args.count(), args.data(), &index, &record);
    }
};

// The names of the argument's length, in table order, up to the first equal
// one (all of them for an unknown argument).
std::vector<std::string> ExpectedNameComparisons(const std::string &argument) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    std::vector<std::string> names;
    for (uint32_t row = 0; row < count; ++row) {
        if (std::strlen(table[row].name) == argument.size()) {
            names.push_back(table[row].name);
            if (argument == table[row].name) {
                break;
            }
        }
    }
    return names;
}

TEST_F(ComparisonOrder, ArgumentMeetsOnlyNamesOfItsLengthUpToTheEqualOne) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    std::vector<std::string> arguments;
    for (uint32_t row = 0; row < count; ++row) {
        arguments.push_back(table[row].name);
    }
    for (const char *unknown : {"", "-", "-SPDIFX", "-spdif", "-Volumes", "-ltrT", "-x",
                                "-HDMISelectI2", "-PL2XPCMScaleFactors"}) {
        arguments.push_back(unknown);
    }
    for (const std::string &argument : arguments) {
        SCOPED_TRACE("\"" + argument + "\"");
        sdkLog.comparisons.clear();
        ArgumentVector args{argument.c_str(), "1", "1"};
        OutportsAudioOptions record = InitialisedRecord();
        (void)Parse(args, record);
        EXPECT_EQ(ComparedWith(args.at(0)), ExpectedNameComparisons(argument));
    }
}

TEST_F(ComparisonOrder, EqualKeywordIsTheLastOneCompared) {
    struct KeywordCase {
        std::vector<const char *> args;
        const char *lastReference;
    };
    const KeywordCase cases[] = {
        {{"-SPDIF", "n"}, "n"},
        {{"-SPDIF", "c"}, "c"},
        {{"-SPDIF", "cnd"}, "cnd"},
        {{"-DualMode", "mix"}, "mix"},
        {{"-DualMode", "stereo"}, "stereo"},
        {{"-KaraokeMode", "novocal"}, "novocal"},
        {{"-KaraokeMode", "mix"}, "mix"},
        {{"-SpeakerConfig", "C"}, "C"},
        {{"-SpeakerConfig", "LRS"}, "LRS"},
        {{"-SpeakerConfig", "LCRLsRsLssRss"}, "LCRLsRsLssRss"},
    };
    for (const KeywordCase &c : cases) {
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
        sdkLog.comparisons.clear();
        ArgumentVector args(c.args);
        OutportsAudioOptions record = InitialisedRecord();
        ASSERT_EQ(Parse(args, record), StatusOk);
        std::vector<std::string> compared = ComparedWith(args.at(1));
        ASSERT_FALSE(compared.empty());
        EXPECT_EQ(compared.back(), c.lastReference);
        // Every earlier keyword compared unequal.
        for (const Comparison &comparison : sdkLog.comparisons) {
            if (comparison.text == args.at(1) && comparison.reference != c.lastReference) {
                EXPECT_EQ(comparison.result, 0u) << comparison.reference;
            }
        }
    }
}

// With two keywords of one list equal to the value, the earlier one in the
// list decides and nothing after it is compared.
TEST_F(ComparisonOrder, FirstEqualKeywordInListOrderIsChosen) {
    sdkLog.wildcard = true;
    ArgumentVector spdif{"-SPDIF", "?"};
    OutportsAudioOptions record = InitialisedRecord();
    ASSERT_EQ(Parse(spdif, record), StatusOk);
    EXPECT_EQ(record.outputMode, 0u) << "\"n\" comes before \"u\" and \"c\"";
    EXPECT_EQ(ComparedWith(spdif.at(1)).back(), "n");
    EXPECT_EQ(ComparedWith(spdif.at(1)).size(), 1u);

    sdkLog.comparisons.clear();
    ArgumentVector speaker{"-SpeakerConfig", "???"};
    record = InitialisedRecord();
    ASSERT_EQ(Parse(speaker, record), StatusOk);
    EXPECT_EQ(record.speakerConfig, 3u) << "\"LCR\" comes before \"LRS\"";
    std::vector<std::string> compared = ComparedWith(speaker.at(1));
    ASSERT_FALSE(compared.empty());
    EXPECT_EQ(compared.back(), "LCR");
    EXPECT_EQ(std::count(compared.begin(), compared.end(), "LRS"), 0);
}

// The parser reads the value word after converting and does not look at the
// routine's status.
TEST_F(ComparisonOrder, ConversionStatusIsNotLookedAt) {
    sdkLog.conversionsReportFailure = true;
    OutportsAudioOptions record = InitialisedRecord();
    ParseAll(ArgumentVector{"-BassMode", "8", "-LFE", "1", "-sf", "48000", "-Volume", "-6",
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
TEST_F(ComparisonOrder, ExtClkConvertsIntoTheRecordField) {
    OutportsAudioOptions record = InitialisedRecord();
    ParseAll(ArgumentVector{"-ExtClk", "27000000"}, record);
    ASSERT_EQ(sdkLog.unsignedDestinations.size(), 1u);
    EXPECT_EQ(sdkLog.unsignedDestinations[0], &record.externalClockFrequency);
}

// Init clears seven sub-records whole with the SDK's fill routine, value 0.
TEST_F(ComparisonOrder, InitClearsTheSevenSubRecordsWithZKMemset) {
    OutportsAudioOptions record;
    std::memset(&record, kFillByte, sizeof record);
    ASSERT_EQ(OutportsAudioInitOptions(&record), StatusOk);
    auto base = reinterpret_cast<const unsigned char *>(&record);
    std::vector<std::pair<size_t, uint32_t>> fills;
    for (const FillCall &call : sdkLog.fills) {
        EXPECT_EQ(call.value, 0);
        fills.emplace_back(static_cast<const unsigned char *>(call.destination) - base, call.size);
    }
    std::vector<std::pair<size_t, uint32_t>> expected = {
        {offsetof(OutportsAudioOptions, i2sFormat), 8},
        {offsetof(OutportsAudioOptions, channelDelay), 36},
        {offsetof(OutportsAudioOptions, muteGpio), 8},
        {offsetof(OutportsAudioOptions, routeAudioGpio), 8},
        {offsetof(OutportsAudioOptions, pl2x), 32},
        {offsetof(OutportsAudioOptions, ppMix), 3},
        {offsetof(OutportsAudioOptions, channelVolume), 96},
    };
    std::sort(fills.begin(), fills.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fills, expected);
}

} // namespace
