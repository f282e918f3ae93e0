// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reference lines hold what their names promise: the line with every
// option names each of the library's options, and the example is the line
// that scripts/run-example runs.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "catalog/option_values.h"
#include "catalog/reference_lines.h"
#include "support/counts.h"

namespace {

TEST(ReferenceLines, EveryOptionNamesEachOptionOfTheLibraryOnce) {
    // The tool's option names, which option_values_test checks against the library's.
    const std::vector<std::string> known = refhost::knownOptionNames();
    const std::set<std::string> libraryNames(known.begin(), known.end());
    std::set<std::string> named;
    size_t names = 0;
    for (const std::string &word : refhost::referenceLine("every-option").args) {
        if (libraryNames.count(word) != 0) {
            named.insert(word);
            ++names;
        }
    }
    EXPECT_EQ(named.size(), OUTPORTS_AUDIO_TEST_HELP_ROWS);
    EXPECT_EQ(names, named.size()) << "an option named twice";
}

// Without arguments the script runs the line after its "set --".
TEST(ReferenceLines, TheExampleIsTheLineThatRunExampleRuns) {
    std::ifstream script(OUTPORTS_AUDIO_RUN_EXAMPLE);
    ASSERT_TRUE(script) << OUTPORTS_AUDIO_RUN_EXAMPLE;
    const std::string marker = "set -- ";
    std::string scriptLine;
    for (std::string text; std::getline(script, text);) {
        const size_t at = text.find(marker);
        if (at != std::string::npos) {
            scriptLine = text.substr(at + marker.size());
        }
    }
    EXPECT_EQ(scriptLine, refhost::referenceLineText(refhost::referenceLine("example")));
}

} // namespace
