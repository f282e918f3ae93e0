// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reference command lines: the few named lines whose payloads
// --check-backend sends to a board, and which the man page lists. On a live
// board it sends nothing else (apart from the size probes that a flag asks
// for), so a board engineer knows beforehand every value that reaches it.
#ifndef OUTPORTS_AUDIO_REFHOST_CATALOG_REFERENCE_LINES_H
#define OUTPORTS_AUDIO_REFHOST_CATALOG_REFERENCE_LINES_H

#include <cstdint>
#include <string>
#include <vector>

namespace refhost {

struct ReferenceLine {
    const char *name;
    const char *description;
    int32_t engine;
    std::vector<std::string> args; // library options only
};

const std::vector<ReferenceLine> &referenceLines();

// The line by its name; throws std::out_of_range for a name the table lacks.
const ReferenceLine &referenceLine(const std::string &name);

// "-SPDIF c -ltrt ..." as a user would type it.
std::string referenceLineText(const ReferenceLine &line);

} // namespace refhost

#endif
