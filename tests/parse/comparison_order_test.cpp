// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Which texts the parser compares, seen through the recorded SDK routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/parse_fixture.h"
#include "support/recording_sdk.h"

namespace {

using namespace outports_audio_test;

class ComparisonOrder : public ::testing::Test {
  protected:
    void SetUp() override { sdkLog = SdkLog{}; }
    void TearDown() override { sdkLog = SdkLog{}; }

    // The references compared with the text at this address, in call order.
    static std::vector<std::string> comparedWith(const char *text) {
        std::vector<std::string> references;
        for (const Comparison &c : sdkLog.comparisons) {
            if (c.text == text) {
                references.push_back(c.reference);
            }
        }
        return references;
    }

    static Status parseFirst(const ArgumentVector &args, OutportsAudioOptions &record) {
        uint32_t index = 0;
        return OutportsAudioParseOptions(args.count(), args.data(), &index, &record);
    }
};

// The names of the argument's length, in table order, up to the first equal
// one (all of them for an unknown argument).
std::vector<std::string> expectedNameComparisons(const std::string &argument) {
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
        OutportsAudioOptions record = initialisedRecord();
        (void)parseFirst(args, record);
        EXPECT_EQ(comparedWith(args.at(0)), expectedNameComparisons(argument));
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
        OutportsAudioOptions record = initialisedRecord();
        ASSERT_EQ(parseFirst(args, record), StatusOk);
        std::vector<std::string> compared = comparedWith(args.at(1));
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
    OutportsAudioOptions record = initialisedRecord();
    ASSERT_EQ(parseFirst(spdif, record), StatusOk);
    EXPECT_EQ(record.outputMode, 0u) << "\"n\" comes before \"u\" and \"c\"";
    EXPECT_EQ(comparedWith(spdif.at(1)).back(), "n");
    EXPECT_EQ(comparedWith(spdif.at(1)).size(), 1u);

    sdkLog.comparisons.clear();
    ArgumentVector speaker{"-SpeakerConfig", "???"};
    record = initialisedRecord();
    ASSERT_EQ(parseFirst(speaker, record), StatusOk);
    EXPECT_EQ(record.speakerConfig, 3u) << "\"LCR\" comes before \"LRS\"";
    std::vector<std::string> compared = comparedWith(speaker.at(1));
    ASSERT_FALSE(compared.empty());
    EXPECT_EQ(compared.back(), "LCR");
    EXPECT_EQ(std::count(compared.begin(), compared.end(), "LRS"), 0);
}

} // namespace
