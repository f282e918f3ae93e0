// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/nearest_names.h"

#include <algorithm>
#include <cctype>

namespace refhost {
namespace {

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
