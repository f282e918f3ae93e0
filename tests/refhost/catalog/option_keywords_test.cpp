// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The keywords that completion offers are exactly what the library accepts.
#include <gtest/gtest.h>

#include <cctype>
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

// The words of the option's usage in the library's help table, which --help
// shows: "<[stereo] left right mix>" names stereo, left, right and mix.
std::set<std::string> usageWords(const std::string &option) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    for (uint32_t row = 0; row < count; ++row) {
        if (option != table[row].name) {
            continue;
        }
        std::set<std::string> words;
        std::string word;
        for (const char *c = table[row].usage;; ++c) {
            if (*c != '\0' && std::isalnum(static_cast<unsigned char>(*c))) {
                word += *c;
                continue;
            }
            if (!word.empty()) {
                words.insert(word);
            }
            word.clear();
            if (*c == '\0') {
                return words;
            }
        }
    }
    return {};
}

// A keyword left out would be missing from completion and from the "did you
// mean" of a keyword typed in the wrong case.
TEST(OptionKeywords, AreEveryKeywordThatTheHelpShows) {
    for (const refhost::OptionKeywords &row : refhost::optionKeywords()) {
        const std::set<std::string> keywords(row.keywords.begin(), row.keywords.end());
        EXPECT_EQ(keywords, usageWords(row.option)) << row.option;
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
