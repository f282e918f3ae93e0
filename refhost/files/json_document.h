// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one JSON loader, for state files and for each line of a golden file.
// It refuses what a plain parse would take without a word: a key given twice
// (a plain parse keeps the last and drops the first), a number no integer or
// double can hold, and anything after the document, a NUL byte included.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_JSON_DOCUMENT_H
#define OUTPORTS_AUDIO_REFHOST_FILES_JSON_DOCUMENT_H

#include <cstddef>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace refhost {

// Deeper than any document the tool reads (a state file nests three objects).
constexpr size_t deepestJsonNesting = 32;

struct JsonDocument {
    nlohmann::json value;
    // The line of each member, by its JSON pointer ("/modules/27"), for
    // messages about an entry that parsed but does not hold what it should.
    std::map<std::string, size_t> lines;
    size_t firstLine = 1;

    // The line of the member at pointer; the document's first line when the
    // pointer names no member.
    size_t lineOf(const std::string &pointer) const;
};

// Parses text, which holds one document and nothing else but white space.
// path names the file in messages; firstLine is the line the text starts on
// (for one line of a JSON Lines file). Throws Refusal "PATH:LINE: reason".
JsonDocument loadJson(const std::string &text, const std::string &path, size_t firstLine = 1);

} // namespace refhost

#endif
