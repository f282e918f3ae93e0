// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/option_values.h"

#include <initializer_list>
#include <iterator>

#include "outports_audio.h"
#include "zksdk.h"

namespace refhost {
namespace {

// Holds, for each library option, how many values it takes and how each is converted, in one table
// built at compile time. The lookups by name all go through rowOf, while the conversion checks ask
// the library's own number routines, so that host and library agree on what a number is. An
// unknown name is no error here: each lookup has its own empty answer for it.
constexpr uint32_t mostValues = 2;

struct OptionValuesRow {
    const char *name;
    uint32_t count;
    // Only the first count entries mean anything; the rest are zero-initialised filler and must
    // not be read as kinds.
    ValueKind kinds[mostValues];
    bool optional; // "-ExtClk": its one value may be left out
};

// Builds one table row, taking the count from the list itself so that the two cannot disagree. The
// table is constexpr, so a list longer than mostValues writes past kinds during constant
// evaluation and fails to compile.
constexpr OptionValuesRow row(const char *name, std::initializer_list<ValueKind> kinds,
                              bool optional = false) {
    OptionValuesRow values{name, static_cast<uint32_t>(kinds.size()), {}, optional};
    uint32_t position = 0;
    for (ValueKind kind : kinds) {
        values.kinds[position++] = kind;
    }
    return values;
}

constexpr ValueKind U = ValueKind::Unsigned;
constexpr ValueKind S = ValueKind::Signed;
constexpr ValueKind K = ValueKind::Keyword;

// Every library option, in the library's order, with the conversion of each
// of its values.
constexpr OptionValuesRow optionValues[] = {
    /*  1 */ row("-SPDIF", {K}),
    /*  2 */ row("-MutePCM", {U}),
    /*  3 */ row("-AudioCodecOutMode", {U}),
    /*  4 */ row("-DualMode", {K}),
    /*  5 */ row("-BassMode", {U}),
    /*  6 */ row("-LFE", {U}),
    /*  7 */ row("-ltrt", {}),
    /*  8 */ row("-loro", {}),
    /*  9 */ row("-SurroundAsStream", {U}),
    /* 10 */ row("-SpeakerConfig", {K}),
    /* 11 */ row("-sf", {S}),
    /* 12 */ row("-ExtClk", {U}, true),
    /* 13 */ row("-SubcodeBit", {U}),
    /* 14 */ row("-CenterUp", {U}),
    /* 15 */ row("-SPDIF16BitDownsample", {U}),
    /* 16 */ row("-I2StoSPDIF", {U}),
    /* 17 */ row("-SerialOut", {U}),
    /* 18 */ row("-KaraokeMode", {K}),
    /* 19 */ row("-ChannelStatus", {U, U}),
    /* 20 */ row("-MasterClockFactor", {U}),
    /* 21 */ row("-AudioSpeed", {U, U}),
    /* 22 */ row("-I2SAlign", {U}),
    /* 23 */ row("-I2SClockInvert", {U}),
    /* 24 */ row("-I2SFrameInvert", {U}),
    /* 25 */ row("-I2SMSBFirst", {U}),
    /* 26 */ row("-I2S16bit", {U}),
    /* 27 */ row("-HDMISelect", {}),
    /* 28 */ row("-HDMISelectI2S", {}),
    /* 29 */ row("-HDMISelectSPDIF", {}),
    /* 30 */ row("-AltOutI2S", {U}),
    /* 31 */ row("-AltOutSPDIF", {U}),
    /* 32 */ row("-AltInI2S", {U}),
    /* 33 */ row("-AltInSPDIF", {U}),
    /* 34 */ row("-ChannelDelay", {U, U}),
    /* 35 */ row("-Mute", {U, U}),
    /* 36 */ row("-RouteAudio", {U, U}),
    /* 37 */ row("-CustomDownmix", {U}),
    /* 38 */ row("-PL2XOn", {U}),
    /* 39 */ row("-PL2XAutoEX", {U}),
    /* 40 */ row("-PL2XAutoBalance", {U}),
    /* 41 */ row("-PL2XShelfFilter", {U}),
    /* 42 */ row("-PL2XRsPolarity", {U}),
    /* 43 */ row("-PL2XPanorama", {U}),
    /* 44 */ row("-PL2XCenterWidth", {U}),
    /* 45 */ row("-PL2XInvertedMatrix", {U}),
    /* 46 */ row("-PL2XDimension", {U}),
    /* 47 */ row("-PL2XMode", {U}),
    /* 48 */ row("-PL2XPCMScaleFactor", {U}),
    /* 49 */ row("-PPMixModeOn", {U}),
    /* 50 */ row("-PPMixModeRedirect", {U}),
    /* 51 */ row("-PPDownMix", {U}),
    /* 52 */ row("-MClkOnRClk", {U}),
    /* 53 */ row("-ChannelVolume", {U, S}),
    /* 54 */ row("-Volume", {S}),
    /* 55 */ row("-BypassI2S", {U}),
    /* 56 */ row("-BypassSPDIF", {U}),
    /* 57 */ row("-DataPads", {U}),
    /* 58 */ row("-SPDIFPad", {U}),
};
// Catches a row left out or added, but not a misspelt name or two rows swapped.
static_assert(std::size(optionValues) == libraryOptionCount, "one row per library option");

// Compares names exactly, case and leading dash included. The pointer leads into the static table,
// so it stays valid; it is null for an unknown name.
const OptionValuesRow *rowOf(const std::string &name) {
    for (const OptionValuesRow &values : optionValues) {
        if (name == values.name) {
            return &values;
        }
    }
    return nullptr;
}

} // namespace

// An unknown name gives the same answer as an option without values, such as "-ltrt": a count of
// 0, so a caller cannot tell the two apart by it. "-ExtClk" gives 1 and true.
ValueCount valueCountOf(const std::string &name) {
    const OptionValuesRow *values = rowOf(name);
    return values != nullptr ? ValueCount{values->count, values->optional} : ValueCount{0, false};
}

// Positions count from 0: for "-ChannelVolume", 0 is Unsigned, 1 is Signed and 2 gives nullopt.
// The check against count also keeps the index inside kinds.
std::optional<ValueKind> valueKindOf(const std::string &name, uint32_t position) {
    const OptionValuesRow *values = rowOf(name);
    if (values == nullptr || position >= values->count) {
        return std::nullopt;
    }
    return values->kinds[position];
}

// The library itself ignores the conversion's status and takes whatever the
// routine left in its word; the host asks the same routine and believes it.
bool convertsAsNumber(ValueKind kind, const std::string &text) {
    if (kind == ValueKind::Unsigned) {
        uint32_t word = 0;
        return ZKasciiToUInt32(text.c_str(), &word) == StatusOk;
    }
    if (kind == ValueKind::Signed) {
        int32_t word = 0;
        return ZKasciiToInt32(text.c_str(), &word) == StatusOk;
    }
    // A keyword passes whatever its text, since there is no number to convert; whether the word is
    // known is not checked here.
    return true;
}

// A lone "-" is refused by the size test. For "-5" only the "5" is converted, as unsigned, so a
// true result does not say that the whole value fits a signed word.
bool isNegativeNumber(const std::string &text) {
    return text.size() > 1 && text[0] == '-' &&
           convertsAsNumber(ValueKind::Unsigned, text.substr(1));
}

// The names come in table order, which is the library's order.
std::vector<std::string> knownOptionNames() {
    std::vector<std::string> names;
    for (const OptionValuesRow &values : optionValues) {
        names.push_back(values.name);
    }
    return names;
}

} // namespace refhost
