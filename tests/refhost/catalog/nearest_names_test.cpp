// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The names that a refusal offers for a mistyped one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/nearest_names.h"

namespace {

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
