// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The keywords that completion offers are exactly what the library accepts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog/option_keywords.h"
#include "catalog/option_values.h"
#include "outports_audio.h"

namespace {

// Parses the option and its value as a command line of its own into freshly initialised options,
// so no call sees what an earlier one set. Only the parser's status comes back; how far index
// moved is dropped.
Status parseOne(const std::string &option, const std::string &value) {
    std::string texts[] = {"outports-audio", option, value};
    // The parser takes mutable char pointers, so these point into texts, which has to outlive the
    // call.
    char *argv[] = {texts[0].data(), texts[1].data(), texts[2].data(), nullptr};
    OutportsAudioOptions options;
    EXPECT_EQ(OutportsAudioInitOptions(&options), StatusOk);
    uint32_t index = 1;
    return OutportsAudioParseOptions(3, argv, &index, &options);
}

TEST(OptionKeywords, EveryKeywordParsesAndNoOtherWordDoes) {
    for (const refhost::OptionKeywords &row : refhost::optionKeywords()) {
        for (const std::string &keyword : row.keywords) {
            EXPECT_EQ(parseOne(row.option, keyword), StatusOk) << row.option << " " << keyword;
        }
        EXPECT_EQ(parseOne(row.option, "nothing"), StatusBadValue) << row.option;
    }
}

TEST(OptionKeywords, ListsEveryOptionThatTakesAKeyword) {
    std::set<std::string> listed;
    for (const refhost::OptionKeywords &row : refhost::optionKeywords()) {
        listed.insert(row.option);
    }
    std::set<std::string> keywordOptions;
    for (const std::string &name : refhost::knownOptionNames()) {
        if (refhost::valueKindOf(name, 0) == refhost::ValueKind::Keyword) {
            keywordOptions.insert(name);
        }
    }
    // Comparing whole sets fails both ways: on a keyword option without a row, and on a row whose
    // option takes no keyword as its first value.
    EXPECT_EQ(listed, keywordOptions);
}

} // namespace
