// Which texts the parser hands to ZKCompareAscii. An argument can equal only
// names and keywords of its own length, so the parser compares it with those
// alone, in table or list order, up to the first equal one: the selection is
// that of a full in-order scan with fewer calls. This program records every
// call, in place of the stand-in SDK's comparison.
#include <gtest/gtest.h>

#include <cstring>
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
Texts comparedFor(const ArgumentVector &args, Status expected) {
    OutportsAudioOptions record;
    EXPECT_EQ(OutportsAudioInitOptions(&record), StatusOk);
    comparedReferences.clear();
    uint32_t index = 0;
    EXPECT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), expected);
    return comparedReferences;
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

// Each option name alone: the value-less ones are accepted, the others lack
// their value; either way the names compared are the ones of its length up
// to itself. "-SPDIF" is never compared for "-SPDIFPad", nor "-HDMISelect"
// for "-HDMISelectI2S".
TEST(ComparedTexts, EachNameOnlyWithNamesOfItsLengthUpToItself) {
    uint32_t count = 0;
    const OptionDescription *table = helpTable(count);
    for (uint32_t k = 0; k < count; ++k) {
        const std::string name = table[k].name;
        const Texts compared = comparedFor(ArgumentVector{name.c_str()}, StatusBadValue);
        const Texts expected = namesOfLength(name.size(), name);
        if (compared != expected) {
            ADD_FAILURE() << name;
        }
    }
}

TEST(ComparedTexts, UnknownArgumentWithEveryNameOfItsLengthAndNoOther) {
    EXPECT_EQ(comparedFor(ArgumentVector{"-Nope"}, StatusUnknownOption), namesOfLength(5, ""));
    EXPECT_EQ(comparedFor(ArgumentVector{"-spdif"}, StatusUnknownOption), namesOfLength(6, ""));
    EXPECT_EQ(comparedFor(ArgumentVector{""}, StatusUnknownOption), Texts{});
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
    testing::Values(
        KeywordCase{"-SPDIF", "c", StatusOk, {"n", "u", "c"}},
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
