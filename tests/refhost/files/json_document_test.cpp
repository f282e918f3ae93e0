// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one JSON loader: what a plain parse would take without a word is
// refused, with the line it is on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/refusal.h"
#include "files/json_document.h"

namespace {

using refhost::loadJson;

TEST(JsonDocument, RefusesWhatAPlainParseTakesWithTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // A plain parse keeps the second "27" and drops the first.
        {R"({"modules": {"27": {"4176": "44ac0000"}, "27": {"4179": "02000000"}}})",
         "f:1: the key \"27\" is given twice"},
        {"{\"a\": {\"b\": 1,\n\n  \"b\": 2}}", "f:3: the key \"b\" is given twice"},
        {"[{\"a\": 1}, {\"a\": 2, \"a\": 3}]", "f:1: the key \"a\" is given twice"},
        // A plain parse stops at a NUL and takes the document before it.
        {std::string("{}\0garbage", 10), "f:1: a NUL byte, which no JSON text holds"},
        {std::string("{\n}\n\0", 5), "f:3: a NUL byte, which no JSON text holds"},
        {"{}\n\n  garbage\n", "f:3: not valid JSON"},
        {"{} {}", "f:1: not valid JSON"},
        {"", "f:1: not valid JSON"},
        // A string broken by a newline is damage on the line it starts.
        {"{\"a\": \"broken\nstring\"}", "f:1: not valid JSON"},
        {"{\"a\":\n 1,\n \"b\": [1, 2,]}", "f:3: not valid JSON"},
        {"{\"status\": " + std::string(401, '9') + "}",
         "f:1: the number 99999999999999999999... (401 digits) is out of range"},
        {"[\n18446744073709551616]", "f:2: the number 18446744073709551616 is out of range"},
        {"[1e400]", "f:1: the number 1e400 is out of range"},
        {std::string(33, '[') + std::string(33, ']'), "f:1: nested deeper than 32 levels"},
    };
    for (const auto &[text, message] : cases) {
        try {
            loadJson(text, "f");
            ADD_FAILURE() << "accepted " << text;
        } catch (const refhost::Refusal &error) {
            EXPECT_EQ(error.what(), message) << text;
        }
    }
}

TEST(JsonDocument, TakesADocumentAndKnowsTheLineOfEachMember) {
    const refhost::JsonDocument document = loadJson(
        "\xEF\xBB\xBF{\"a\": {\n  \"b\": [1, -2, 0.5],\n  \"c\": {\"d\": null}}}\n\n", "f");
    EXPECT_EQ(document.value,
              nlohmann::json::parse(R"({"a": {"b": [1, -2, 0.5], "c": {"d": null}}})"));
    EXPECT_EQ(document.lineOf("/a"), 1u);
    EXPECT_EQ(document.lineOf("/a/b"), 2u);
    EXPECT_EQ(document.lineOf("/a/c/d"), 3u);
    EXPECT_EQ(document.lineOf("/none"), 1u);
    // Nested to the limit, and 64-bit integers at their ends.
    EXPECT_NO_THROW(loadJson(std::string(32, '[') + std::string(32, ']'), "f"));
    EXPECT_EQ(loadJson("[18446744073709551615, -9223372036854775808]", "f").value[0],
              18446744073709551615u);
}

TEST(JsonDocument, ALineOfAJsonLinesFileIsNamedAsSuch) {
    try {
        loadJson(R"({"a": 1, "a": 2})", "golden.jsonl", 7);
        ADD_FAILURE();
    } catch (const refhost::Refusal &error) {
        EXPECT_STREQ(error.what(), "golden.jsonl:7: the key \"a\" is given twice");
    }
}

} // namespace
