// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What a test reads out of a run's output: its lines, its lines as words,
// its JSON lines.
#ifndef OUTPORTS_AUDIO_TESTS_REFHOST_OUTPUT_LINES_H
#define OUTPORTS_AUDIO_TESTS_REFHOST_OUTPUT_LINES_H

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

std::vector<std::string> linesOf(const std::string &text);

// The trace's columns are padded for reading; the tests compare words, each
// run of spaces made one.
std::string words(const std::string &line);
std::vector<std::string> wordLines(const std::string &text);

// One JSON value a line; a line that is not JSON throws.
std::vector<nlohmann::json> jsonLines(const std::string &text);

#endif
