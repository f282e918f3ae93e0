// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one JSON loader: what a plain parse would take without a word is
// refused, with the line it is on. And the one schema checker: a member that
// a row names holds its type, or is refused with its line and its name.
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
        // Twenty characters are shown whole; from 21 on, the first 20 and the count.
        {"[184467440737095516160]",
         "f:1: the number 18446744073709551616... (21 digits) is out of range"},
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
    EXPECT_EQ(document.lineOf("/a/b/2"), 2u); // an element of an array, by its index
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

using refhost::JsonSchema;

// A schema of each type, with a wildcard row, a named row that wins over it,
// and a member that must be there.
const JsonSchema &everyType() {
    static const JsonSchema schema = {
        refhost::textMember("/name", true),
        refhost::textMember("/direction", false, {"set", "get", "both"}),
        refhost::numberMember("/count", 1, 10),
        refhost::booleanMember("/on"),
        refhost::hexBytesMember("/payload"),
        refhost::arrayMember("/list"),
        refhost::numberMember("/list/*", 0, 255),
        refhost::objectMember("/table", false, "a row number", "an object of rows"),
        refhost::textMember("/table/*"),
        refhost::objectMember("/nested", false),
        refhost::objectMember("/nested/*", false),
        refhost::booleanMember("/nested/*/flag", true),
        refhost::numberMember("/nested/special/flag", 0, 1, true),
    };
    return schema;
}

void checkText(const std::string &text) {
    refhost::checkMembers(loadJson(text, "f"), everyType(), "f");
}

TEST(JsonSchema, EachMemberHoldsItsTypeOrIsRefusedWithItsLineAndName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({})", "f:1: /name: missing; expected a text"},
        {R"({"name": 1})", "f:1: /name: expected a text"},
        {"{\"name\": \"a\",\n \"direction\": \"put\"}",
         "f:2: /direction: expected \"set\", \"get\" or \"both\""},
        {R"({"name": "a", "direction": ["set"]})",
         "f:1: /direction: expected \"set\", \"get\" or \"both\""},
        {R"({"name": "a", "count": 0})", "f:1: /count: expected a whole number from 1 to 10"},
        {R"({"name": "a", "count": 11})", "f:1: /count: expected a whole number from 1 to 10"},
        {R"({"name": "a", "count": 4.0})", "f:1: /count: expected a whole number from 1 to 10"},
        {R"({"name": "a", "count": -4})", "f:1: /count: expected a whole number from 1 to 10"},
        {R"({"name": "a", "count": "4"})", "f:1: /count: expected a whole number from 1 to 10"},
        {R"({"name": "a", "count": true})", "f:1: /count: expected a whole number from 1 to 10"},
        {R"({"name": "a", "on": 1})", "f:1: /on: expected true or false"},
        {R"({"name": "a", "on": "true"})", "f:1: /on: expected true or false"},
        {R"({"name": "a", "payload": "0g"})", "f:1: /payload: expected a text of hex byte pairs"},
        {R"({"name": "a", "payload": "012"})", "f:1: /payload: expected a text of hex byte pairs"},
        {R"({"name": "a", "payload": 12})", "f:1: /payload: expected a text of hex byte pairs"},
        {R"({"name": "a", "list": {}})", "f:1: /list: expected an array"},
        // An element of an array is named by its index, on its own line.
        {"{\"name\": \"a\", \"list\": [1,\n 2,\n 256]}",
         "f:3: /list/2: expected a whole number from 0 to 255"},
        {R"({"name": "a", "table": []})", "f:1: /table: expected an object of rows"},
        {R"({"name": "a", "table": {"01": "x"}})", "f:1: /table/01: not a row number"},
        {R"({"name": "a", "table": {"4294967296": "x"}})",
         "f:1: /table/4294967296: not a row number"},
        {R"({"name": "a", "table": {"1": 1}})", "f:1: /table/1: expected a text"},
        // A missing member is named on the line of the object that lacks it.
        {"{\"name\": \"a\", \"nested\": {\n\"x\":\n {}}}",
         "f:2: /nested/x/flag: missing; expected true or false"},
        {R"({"name": "a", "nested": {"x": {"flag": 1}}})",
         "f:1: /nested/x/flag: expected true or false"},
        // The named row wins over the wildcard row.
        {R"({"name": "a", "nested": {"special": {"flag": true}}})",
         "f:1: /nested/special/flag: expected a whole number from 0 to 1"},
        // A member's name is shown escaped.
        {R"({"name": "a", "table": {"\u001b[2J": "x"}})", "f:1: /table/\\x1b[2J: not a row number"},
        {"[1]", "f:1: not a JSON object"},
    };
    for (const auto &[text, message] : cases) {
        try {
            checkText(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const refhost::Refusal &error) {
            EXPECT_EQ(error.what(), message) << text;
        }
    }
}

// Members that no row names, and what lies under them, may hold anything.
TEST(JsonSchema, MembersThatNoRowNamesMayHoldAnything) {
    EXPECT_NO_THROW(checkText(R"({"name": "a", "direction": "get", "count": 10, "on": false,
        "payload": "00Ff", "list": [0, 255], "table": {"0": "", "4294967295": "x"},
        "nested": {"special": {"flag": 1, "other": null}, "x": {"flag": false}},
        "later": {"list": "not a list", "count": -1.5}, "names": [null, true, {}]})"));
    EXPECT_NO_THROW(checkText(R"({"name": ""})"));
    const refhost::JsonDocument document =
        loadJson(R"({"name": "a", "later": 1, "count": 2, "another": {}})", "f");
    EXPECT_EQ(refhost::unknownMembers(document, everyType()),
              (std::vector<std::string>{"another", "later"}));
}

TEST(JsonSchema, AKeyNamesANumberInTheOneFormTheToolWrites) {
    uint32_t number = 0;
    EXPECT_TRUE(refhost::numberOfKey("0", &number));
    EXPECT_EQ(number, 0u);
    EXPECT_TRUE(refhost::numberOfKey("4294967295", &number));
    EXPECT_EQ(number, 4294967295u);
    for (const char *key :
         {"", "00", "027", "-1", "+1", " 1", "1 ", "4294967296", "0x1b", "99999999999", "1e3"}) {
        EXPECT_FALSE(refhost::numberOfKey(key, &number)) << key;
    }
}

} // namespace
