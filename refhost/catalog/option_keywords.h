// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The words that the library's keyword options accept, for completion. The
// library keeps its keyword tables to itself, apart from the speaker
// configurations, so the host lists the others; the tests check every word
// against the parser.
#ifndef OUTPORTS_AUDIO_REFHOST_OPTION_KEYWORDS_H
#define OUTPORTS_AUDIO_REFHOST_OPTION_KEYWORDS_H

#include <string>
#include <vector>

namespace refhost {

struct OptionKeywords {
    std::string option;
    std::vector<std::string> keywords; // in the order the library compares them
};

std::vector<OptionKeywords> optionKeywords();

} // namespace refhost

#endif
