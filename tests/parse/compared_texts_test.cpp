// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Which keywords the parser hands to ZKCompareAscii. A value can equal only
// keywords of its own length, so the parser compares it with those alone, in
// list order, up to the first equal one: the selection is that of a full
// in-order scan with fewer calls. This program records every call, in place
// of the stand-in SDK's comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "outports_audio.h"
#include "support/parse_fixture.h"

namespace {

std::vector<std::string> comparedReferences;

} // namespace

// Found by the library before the stand-in's, since the program defines it.
extern "C" uint32_t ZKCompareAscii(const char *text, const char *reference) {
    comparedReferences.push_back(reference);
    return std::strcmp(text, reference) == 0 ? 1u : 0u;
}

namespace {

using outports_audio_test::ArgumentVector;
using Texts = std::vector<std::string>;

// Parses argv[0] (with its value, if any) and returns the texts compared.
Texts comparedFor(const ArgumentVector &args, Status *status) {
    OutportsAudioOptions record;
    EXPECT_EQ(OutportsAudioInitOptions(&record), StatusOk);
    comparedReferences.clear();
    uint32_t index = 0;
    *status = OutportsAudioParseOptions(args.count(), args.data(), &index, &record);
    return comparedReferences;
}

Texts comparedFor(const ArgumentVector &args, Status expected) {
    Status status = StatusOk;
    const Texts compared = comparedFor(args, &status);
    EXPECT_EQ(status, expected);
    return compared;
}

const OptionDescription *helpTable(uint32_t &count) {
    const OptionDescription *table = nullptr;
    EXPECT_EQ(OutportsAudioGetOptionsDescription(&table, &count), StatusOk);
    return table;
}

// The names of the given length, in table order, up to `last` if it is one.
Texts namesOfLength(size_t length, const std::string &last) {
    uint32_t count = 0;
    const OptionDescription *table = helpTable(count);
    Texts names;
    for (uint32_t k = 0; k < count; ++k) {
        if (std::strlen(table[k].name) == length) {
            names.push_back(table[k].name);
            if (names.back() == last) {
                break;
            }
        }
    }
    return names;
}

// The names themselves are pinned beside the other parser tests; here only
// what no name can equal: an argument longer than the longest name meets none.
TEST(ComparedTexts, ArgumentLongerThanEveryNameIsComparedWithNone) {
    EXPECT_EQ(comparedFor(ArgumentVector{"-SPDIF16BitDownsampleX"}, StatusUnknownOption), Texts{});
    EXPECT_EQ(comparedFor(ArgumentVector{std::string(200, 'x').c_str()}, StatusUnknownOption),
              Texts{});
}

struct KeywordCase {
    const char *option;
    const char *value;
    Status status;
    Texts keywordsCompared; // after the option's own name
};

void PrintTo(const KeywordCase &c, std::ostream *os) {
    *os << c.option << ' ' << c.value;
}

class KeywordsCompared : public testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordsCompared, OnlyKeywordsOfTheValuesLengthInListOrder) {
    const KeywordCase &c = GetParam();
    Texts expected = namesOfLength(std::strlen(c.option), c.option);
    expected.insert(expected.end(), c.keywordsCompared.begin(), c.keywordsCompared.end());
    EXPECT_EQ(comparedFor(ArgumentVector{c.option, c.value}, c.status), expected);
}

const std::string longValue(40, 'c');

INSTANTIATE_TEST_SUITE_P(
    Lists, KeywordsCompared,
    testing::Values(KeywordCase{"-SPDIF", "c", StatusOk, {"n", "u", "c"}},
                    KeywordCase{"-SPDIF", "cnd", StatusOk, {"cnd"}},
                    KeywordCase{"-SPDIF", "x", StatusBadValue, {"n", "u", "c"}},
                    KeywordCase{"-SPDIF", "cn", StatusBadValue, {}},
                    KeywordCase{"-SPDIF", "", StatusBadValue, {}},
                    KeywordCase{"-SPDIF", longValue.c_str(), StatusBadValue, {}},
                    KeywordCase{"-DualMode", "stereo", StatusOk, {"stereo"}},
                    KeywordCase{"-DualMode", "mix", StatusOk, {"mix"}},
                    KeywordCase{"-DualMode", "Left", StatusBadValue, {"left"}},
                    KeywordCase{"-KaraokeMode", "mix", StatusOk, {"mix"}},
                    KeywordCase{"-KaraokeMode", "novocal", StatusOk, {"novocal"}},
                    KeywordCase{"-KaraokeMode", "stereo", StatusBadValue, {}},
                    KeywordCase{"-SpeakerConfig", "C", StatusOk, {"C"}},
                    KeywordCase{"-SpeakerConfig", "LCR", StatusOk, {"LCR"}},
                    KeywordCase{"-SpeakerConfig", "LRS", StatusOk, {"LCR", "LRS"}},
                    KeywordCase{"-SpeakerConfig", "LCRLsRs", StatusOk, {"LCRLsRs"}},
                    KeywordCase{"-SpeakerConfig", "LRLsRsLssRss", StatusOk, {"LRLsRsLssRss"}},
                    KeywordCase{"-SpeakerConfig", "LCRLsRsLssRss", StatusOk, {"LCRLsRsLssRss"}},
                    KeywordCase{"-SpeakerConfig", "LCS", StatusBadValue, {"LCR", "LRS"}},
                    KeywordCase{"-SpeakerConfig", "LCRLsRsSsX", StatusBadValue, {}}));

} // namespace
