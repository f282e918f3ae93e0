// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/option_groups.h"

#include <cstdint>
#include <vector>

namespace refhost {
namespace {

// Detects option groups that are only partly given, by comparing the mask of given options with
// the mask of the complete group. Bit n of a mask belongs to entry n of bitOptions, so that list
// must keep the order of the mask's bits, or the message names the wrong options.
struct OptionGroup {
    const char *what;
    uint32_t OutportsAudioOptions::*givenMask;
    // One option per given bit, in bit order (the order of the payload members).
    std::vector<const char *> bitOptions;
};

const OptionGroup groups[] = {
    {"the ProLogic IIx options",
     &OutportsAudioOptions::pl2xGivenMask,
     {"-PL2XMode", "-PL2XAutoBalance", "-PL2XDimension", "-PL2XShelfFilter", "-PL2XPCMScaleFactor",
      "-PL2XRsPolarity", "-PL2XPanorama", "-PL2XCenterWidth", "-PL2XInvertedMatrix", "-PL2XOn",
      "-PL2XAutoEX"}},
    {"the mix-mode options",
     &OutportsAudioOptions::ppMixGivenMask,
     {"-PPMixModeOn", "-PPMixModeRedirect"}},
};

std::string missingOptions(uint32_t givenMask, const std::vector<const char *> &bitOptions) {
    std::string missing;
    for (size_t bit = 0; bit < bitOptions.size(); ++bit) {
        if ((givenMask & (1u << bit)) == 0) {
            missing += std::string(missing.empty() ? "" : " ") + bitOptions[bit];
        }
    }
    return missing;
}

} // namespace

std::string partialGroup(const OutportsAudioOptions &options) {
    for (const OptionGroup &group : groups) {
        const uint32_t given = options.*group.givenMask;
        // One set bit per option: the 2 mix-mode options give (1 << 2) - 1 = 3, the 11 ProLogic
        // ones 2047. A given mask of 1 in the mix-mode group is neither 0 nor 3, so
        // "-PPMixModeRedirect" is reported missing.
        const uint32_t whole = (1u << group.bitOptions.size()) - 1;
        if (given != 0 && given != whole) {
            return std::string(group.what) + " go together; missing " +
                   missingOptions(given, group.bitOptions);
        }
    }
    return "";
}

} // namespace refhost
