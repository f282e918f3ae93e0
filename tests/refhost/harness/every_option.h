// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A full command line for the tests that run the tool: the tool's own
// reference line with every library option once, so that Apply touches every
// property it can. tests/refhost/catalog/reference_lines_test.cpp checks that
// it names every option.
#ifndef OUTPORTS_AUDIO_TESTS_REFHOST_EVERY_OPTION_H
#define OUTPORTS_AUDIO_TESTS_REFHOST_EVERY_OPTION_H

#include <string>
#include <vector>

#include "catalog/reference_lines.h"

inline const std::vector<std::string> &everyOption() {
    return refhost::referenceLine("every-option").args;
}

#endif
