// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A full command line for the tests that run the tool: every library option
// once, so that Apply touches every property it can.
#ifndef OUTPORTS_AUDIO_TESTS_REFHOST_EVERY_OPTION_H
#define OUTPORTS_AUDIO_TESTS_REFHOST_EVERY_OPTION_H

#include <string>
#include <vector>

extern const std::vector<std::string> everyOption;

#endif
