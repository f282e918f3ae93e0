// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "harness/output_lines.h"

#include <regex>
#include <sstream>

// Splits text at newlines in one getline loop that the word and JSON readers build on, so a final
// newline adds no empty line and empty text gives no lines.
std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Spaces at either end shrink to one but are not removed, and tabs stay as they are.
std::string words(const std::string &line) {
    return std::regex_replace(line, std::regex(" +"), " ");
}

std::vector<std::string> wordLines(const std::string &text) {
    std::vector<std::string> lines;
    for (const std::string &line : linesOf(text)) {
        lines.push_back(words(line));
    }
    return lines;
}

std::vector<nlohmann::json> jsonLines(const std::string &text) {
    std::vector<nlohmann::json> lines;
    for (const std::string &line : linesOf(text)) {
        // An empty line throws too, as it holds no JSON value.
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}
