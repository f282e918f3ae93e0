// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the reference host needs to know about the library's options to explain
// a refusal: how many values each one takes, and which names are close to a
// mistyped one.
#ifndef OUTPORTS_AUDIO_REFHOST_OPTION_VALUES_H
#define OUTPORTS_AUDIO_REFHOST_OPTION_VALUES_H

#include <cstdint>
#include <string>
#include <vector>

namespace refhost {

struct ValueCount {
    uint32_t count; // values the option takes
    bool optional;  // "-ExtClk": its one value may be left out
};

// The number of values that the library option name takes. The help table's
// usage texts do not say it reliably ("-MutePCM" takes a value and shows none),
// so the host keeps its own list of the options that take other than one.
ValueCount valueCountOf(const std::string &name);

// The candidates nearest to text by case-insensitive edit distance, when they
// are near enough to be a likely typing mistake; empty otherwise.
std::vector<std::string> nearestNames(const std::string &text,
                                      const std::vector<std::string> &candidates);

} // namespace refhost

#endif
