// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The names close to a mistyped one, for the "did you mean" of a refusal:
// options, keywords and property names alike.
#ifndef OUTPORTS_AUDIO_REFHOST_NEAREST_NAMES_H
#define OUTPORTS_AUDIO_REFHOST_NEAREST_NAMES_H

#include <string>
#include <vector>

namespace refhost {

// The candidates nearest to text by case-insensitive edit distance, when they
// are near enough to be a likely typing mistake; empty otherwise.
std::vector<std::string> nearestNames(const std::string &text,
                                      const std::vector<std::string> &candidates);

} // namespace refhost

#endif
