// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/option_values.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "outports_audio.h"
#include "zksdk.h"

namespace refhost {
namespace {

constexpr uint32_t mostValues = 2;

struct OptionValuesRow {
    const char *name;
    uint32_t count;
    ValueKind kinds[mostValues];
    uint32_t stage; // the stage of Apply that the option's given marks open
    bool optional;  // "-ExtClk": its one value may be left out
};

constexpr OptionValuesRow row(const char *name, std::initializer_list<ValueKind> kinds,
                              uint32_t stage, bool optional = false) {
    OptionValuesRow values{name, static_cast<uint32_t>(kinds.size()), {}, stage, optional};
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
// of its values and the stage of Apply whose calls its given marks bring
// about. A stage that runs on every Apply still makes some calls only for its
// options: stage 2 writes the output configuration for the options of its
// fields, stage 3 writes the clock set-up for "-sf", and "-ExtClk" shapes that
// write but brings it about only with "-sf".
constexpr OptionValuesRow optionValues[] = {
    /*  1 */ row("-SPDIF", {K}, 2),
    /*  2 */ row("-MutePCM", {U}, 2),
    /*  3 */ row("-AudioCodecOutMode", {U}, 2),
    /*  4 */ row("-DualMode", {K}, 2),
    /*  5 */ row("-BassMode", {U}, 2),
    /*  6 */ row("-LFE", {U}, 2),
    /*  7 */ row("-ltrt", {}, 2),
    /*  8 */ row("-loro", {}, 2),
    /*  9 */ row("-SurroundAsStream", {U}, 2),
    /* 10 */ row("-SpeakerConfig", {K}, 2),
    /* 11 */ row("-sf", {S}, 3),
    /* 12 */ row("-ExtClk", {U}, 3, true),
    /* 13 */ row("-SubcodeBit", {U}, 4),
    /* 14 */ row("-CenterUp", {U}, 5),
    /* 15 */ row("-SPDIF16BitDownsample", {U}, 6),
    /* 16 */ row("-I2StoSPDIF", {U}, 7),
    /* 17 */ row("-SerialOut", {U}, 8),
    /* 18 */ row("-KaraokeMode", {K}, 9),
    /* 19 */ row("-ChannelStatus", {U, U}, 10),
    /* 20 */ row("-MasterClockFactor", {U}, 12),
    /* 21 */ row("-AudioSpeed", {U, U}, 11),
    /* 22 */ row("-I2SAlign", {U}, 13),
    /* 23 */ row("-I2SClockInvert", {U}, 13),
    /* 24 */ row("-I2SFrameInvert", {U}, 13),
    /* 25 */ row("-I2SMSBFirst", {U}, 13),
    /* 26 */ row("-I2S16bit", {U}, 13),
    /* 27 */ row("-HDMISelect", {}, 14),
    /* 28 */ row("-HDMISelectI2S", {}, 14),
    /* 29 */ row("-HDMISelectSPDIF", {}, 14),
    /* 30 */ row("-AltOutI2S", {U}, 15),
    /* 31 */ row("-AltOutSPDIF", {U}, 16),
    /* 32 */ row("-AltInI2S", {U}, 17),
    /* 33 */ row("-AltInSPDIF", {U}, 18),
    /* 34 */ row("-ChannelDelay", {U, U}, 19),
    /* 35 */ row("-Mute", {U, U}, 20),
    /* 36 */ row("-RouteAudio", {U, U}, 21),
    /* 37 */ row("-CustomDownmix", {U}, 22),
    /* 38 */ row("-PL2XOn", {U}, 23),
    /* 39 */ row("-PL2XAutoEX", {U}, 23),
    /* 40 */ row("-PL2XAutoBalance", {U}, 23),
    /* 41 */ row("-PL2XShelfFilter", {U}, 23),
    /* 42 */ row("-PL2XRsPolarity", {U}, 23),
    /* 43 */ row("-PL2XPanorama", {U}, 23),
    /* 44 */ row("-PL2XCenterWidth", {U}, 23),
    /* 45 */ row("-PL2XInvertedMatrix", {U}, 23),
    /* 46 */ row("-PL2XDimension", {U}, 23),
    /* 47 */ row("-PL2XMode", {U}, 23),
    /* 48 */ row("-PL2XPCMScaleFactor", {U}, 23),
    /* 49 */ row("-PPMixModeOn", {U}, 24),
    /* 50 */ row("-PPMixModeRedirect", {U}, 24),
    /* 51 */ row("-PPDownMix", {U}, 25),
    /* 52 */ row("-MClkOnRClk", {U}, 26),
    /* 53 */ row("-ChannelVolume", {U, S}, 27),
    /* 54 */ row("-Volume", {S}, 27),
    /* 55 */ row("-BypassI2S", {U}, 28),
    /* 56 */ row("-BypassSPDIF", {U}, 29),
    /* 57 */ row("-DataPads", {U}, 30),
    /* 58 */ row("-SPDIFPad", {U}, 30),
};
static_assert(sizeof optionValues / sizeof optionValues[0] == 58, "one row per library option");

const OptionValuesRow *rowOf(const std::string &name) {
    for (const OptionValuesRow &values : optionValues) {
        if (name == values.name) {
            return &values;
        }
    }
    return nullptr;
}

size_t editDistance(const std::string &a, const std::string &b) {
    std::vector<size_t> previous(b.size() + 1);
    std::vector<size_t> current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            current[j] =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

} // namespace

ValueCount valueCountOf(const std::string &name) {
    const OptionValuesRow *values = rowOf(name);
    return values != nullptr ? ValueCount{values->count, values->optional} : ValueCount{0, false};
}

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
    return true;
}

bool isNegativeNumber(const std::string &text) {
    return text.size() > 1 && text[0] == '-' &&
           convertsAsNumber(ValueKind::Unsigned, text.substr(1));
}

uint32_t stageOpenedBy(const std::string &name) {
    const OptionValuesRow *values = rowOf(name);
    return values != nullptr ? values->stage : 0;
}

std::vector<std::string> knownOptionNames() {
    std::vector<std::string> names;
    for (const OptionValuesRow &values : optionValues) {
        names.push_back(values.name);
    }
    return names;
}

std::vector<std::string> nearestNames(const std::string &text,
                                      const std::vector<std::string> &candidates) {
    // A quarter of the text may be wrong, at least one and at most three letters.
    const size_t nearEnough = std::clamp<size_t>(text.size() / 4, 1, 3);
    // The distance is at least the difference in length: a text much longer
    // than every name is near none, and a huge one would take long to compare.
    size_t longest = 0;
    for (const std::string &candidate : candidates) {
        longest = std::max(longest, candidate.size());
    }
    if (text.size() > longest + nearEnough) {
        return {};
    }
    size_t best = nearEnough + 1;
    std::vector<std::string> nearest;
    for (const std::string &candidate : candidates) {
        const size_t distance = editDistance(text, candidate);
        if (distance < best) {
            best = distance;
            nearest.clear();
        }
        if (distance == best && distance <= nearEnough) {
            nearest.push_back(candidate);
        }
    }
    return nearest;
}

} // namespace refhost
