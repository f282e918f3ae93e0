// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one JSON loader, for state files and for each line of a golden file.
// It refuses what a plain parse would take without a word: a key given twice
// (a plain parse keeps the last and drops the first), a number no integer or
// double can hold, and anything after the document, a NUL byte included.
//
// And the one schema for what a loader reads from such a document: each
// loader declares, in a table, every member that it or a comparison reads,
// with its type and, where one applies, its range; checkMembers walks the
// document against that table before the loader reads a value, so that a
// member of the wrong type is refused with its line and never read as
// something else (or not read at all). Members that no row names may hold
// any JSON value: names, decoded fields, and what a later version adds.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_JSON_DOCUMENT_H
#define OUTPORTS_AUDIO_REFHOST_FILES_JSON_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// What one member must hold.
enum class JsonType {
    Object,   // an object; with keys, each key is a number (numberOfKey)
    Array,    // an array
    Text,     // a string; with choices, one of them
    HexBytes, // a string of hex byte pairs (bytesFromHex)
    Boolean,  // true or false
    Number,   // a whole number from least to most: no fraction, no sign, no "4.0"
};

struct JsonMemberRule {
    // A JSON pointer from the document's root ("/modules"); a segment "*"
    // stands for every key of an object and every element of an array. A
    // row whose segments are all named wins over one with a "*" there.
    std::string member;
    JsonType type = JsonType::Object;
    // The member must be there, where its object is; a row that ends in "*"
    // names no one member, and requires none.
    bool required = false;
    uint64_t least = 0;               // Number
    uint64_t most = 0;                // Number
    std::vector<std::string> choices; // Text: the only values taken, when not empty
    // Object: what each of its keys names, "a module number", when the keys
    // must be numbers; empty when any key is taken.
    std::string keys;
    // What the message says is expected, when not the type's own words
    // ("an object of modules").
    std::string expected;
};

using JsonSchema = std::vector<JsonMemberRule>;

// The rows, built by name rather than by position.
JsonMemberRule objectMember(const std::string &member, bool required, const std::string &keys = "",
                            const std::string &expected = "");
JsonMemberRule arrayMember(const std::string &member, bool required = false);
JsonMemberRule textMember(const std::string &member, bool required = false,
                          std::vector<std::string> choices = {});
JsonMemberRule hexBytesMember(const std::string &member, bool required = false);
JsonMemberRule booleanMember(const std::string &member, bool required = false);
JsonMemberRule numberMember(const std::string &member, uint64_t least, uint64_t most,
                            bool required = false);

// Walks document, whose root must be an object, against schema: the first
// member that a row names and that holds another type, lies outside its
// range or has a key that is no number, and the first required member that
// is missing, is refused with Refusal "PATH:LINE: MEMBER: reason", MEMBER
// as a JSON pointer, escaped. A root that is no object is refused as "not a
// JSON object".
void checkMembers(const JsonDocument &document, const JsonSchema &schema, const std::string &path);

// The members of the root that no row of schema names, in key order: in a
// file that this tool wrote, those a newer tool added.
std::vector<std::string> unknownMembers(const JsonDocument &document, const JsonSchema &schema);

// A key that names a number: plain decimal, within 32 bits, and in the one
// form the tool writes, so that "27" and "0027" cannot both name 27 and one
// of them be dropped without a word.
bool numberOfKey(const std::string &key, uint32_t *number);

} // namespace refhost

#endif
