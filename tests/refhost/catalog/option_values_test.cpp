// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The host's table of value counts, checked against what the library consumes
// for each of its options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/option_values.h"
#include "outports_audio.h"
#include "support/counts.h"

namespace {

// Values that some option accepts; each option accepts at least one of them.
const std::vector<std::string> sampleValues = {"1", "0", "128", "c", "stereo", "mix", "LR"};

// The index the library reaches from 0 with the values given; 0 when refused.
uint32_t advanceWith(const std::string &name, uint32_t valueCount, const std::string &value) {
    std::vector<std::string> texts = {name};
    texts.insert(texts.end(), valueCount, value);
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    OutportsAudioOptions options;
    EXPECT_EQ(OutportsAudioInitOptions(&options), StatusOk);
    uint32_t index = 0;
    const Status status = OutportsAudioParseOptions(static_cast<uint32_t>(argv.size()), argv.data(),
                                                    &index, &options);
    return status == StatusOk ? index : 0;
}

TEST(ValueCounts, MatchWhatTheLibraryConsumesForEveryOption) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    ASSERT_EQ(count, OUTPORTS_AUDIO_TEST_HELP_ROWS);
    std::vector<std::string> libraryNames;
    for (uint32_t row = 0; row < count; ++row) {
        libraryNames.push_back(table[row].name);
    }
    EXPECT_EQ(refhost::knownOptionNames(), libraryNames);
    for (uint32_t row = 0; row < count; ++row) {
        const std::string name = table[row].name;
        const refhost::ValueCount values = refhost::valueCountOf(name);
        bool accepted = false;
        for (const std::string &value : sampleValues) {
            const uint32_t advance = advanceWith(name, values.count, value);
            accepted = accepted || advance != 0;
            EXPECT_TRUE(advance == 0 || advance == 1 + values.count) << name << " " << value;
        }
        EXPECT_TRUE(accepted) << name;
        if (values.count > 0) {
            // One value short: refused, unless the value may be left out.
            EXPECT_EQ(advanceWith(name, values.count - 1, "1") != 0, values.optional) << name;
        }
    }
}

TEST(NearestNames, SuggestsOnlyCloseNames) {
    const std::vector<std::string> names = {"-SPDIF",     "-SPDIFPad", "-AltInI2S",
                                            "-AltOutI2S", "-sf",       "--engine"};
    using Names = std::vector<std::string>;
    EXPECT_EQ(refhost::nearestNames("-SPDIFPAD", names), Names{"-SPDIFPad"});
    EXPECT_EQ(refhost::nearestNames("-AltOutI2", names), (Names{"-AltOutI2S"}));
    EXPECT_EQ(refhost::nearestNames("--engin", names), Names{"--engine"});
    EXPECT_EQ(refhost::nearestNames("-Loudness", names), Names{});
    EXPECT_EQ(refhost::nearestNames("-x", names), Names{});
    // However long the text, three letters wrong at most.
    const Names longNames = {"-PL2XInvertedMatrix"};
    EXPECT_EQ(refhost::nearestNames("-PL2XInvertedMatWXY", longNames), longNames);
    EXPECT_EQ(refhost::nearestNames("-PL2XInvertedMaWXYZ", longNames), Names{});
    // Longer than every name, by letters that may be wrong.
    EXPECT_EQ(refhost::nearestNames("-PL2XInvertedMatrixxx", longNames), longNames);
    // As many letters over as may be wrong is still near; one more is not.
    EXPECT_EQ(refhost::nearestNames("-PL2XInvertedMatrixxxx", longNames), longNames);
    EXPECT_EQ(refhost::nearestNames("-PL2XInvertedMatrixxxxx", longNames), Names{});
}

} // namespace
