// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Echoed arguments: nothing in them reaches the terminal as a control.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/text_escape.h"

namespace {

TEST(Escaped, ShowsControlsAndBrokenUtf8AsEscapesAndKeepsText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"-SPDIF", "-SPDIF"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[31m", "\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7f"},
        {"\x1f \x7e", "\\x1f \x7e"}, // the edges of what prints: the last C0 control, space, ~
        {"back\\slash \"quote\"", "back\\\\slash \\\"quote\\\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"\xc2\x9b", "\\xc2\\x9b"}, // the C1 control CSI in UTF-8
        {"\x9b", "\\x9b"},          // and as a raw byte
        {"\xc3", "\\xc3"},          // a sequence cut short
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xff\xfe", "\\xff\\xfe"},
    };
    for (const auto &[text, shown] : cases) {
        EXPECT_EQ(refhost::escaped(text), shown);
    }
    EXPECT_EQ(refhost::quoted("a\n"), "\"a\\n\"");
}

// Each byte of a malformed sequence is escaped; what follows it is looked at
// anew, so the text after a broken sequence still shows as text.
TEST(Escaped, EveryMalformedUtf8SequenceIsEscaped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Bytes that lead no sequence: continuations, C0 and C1 (which could only
        // lead overlong forms), F5 to FF.
        {"\x80", "\\x80"},
        {"\xbf", "\\xbf"},
        {"\xc0\xaf", "\\xc0\\xaf"}, // an overlong "/"
        {"\xc1\xbf", "\\xc1\\xbf"},
        {"\xf5\x9b\x9b", "\\xf5\\x9b\\x9b"}, // would be CSI on many terminals
        {"\xf6\x80\x80\x80", "\\xf6\\x80\\x80\\x80"},
        {"\xf7\xbf\xbf\xbf", "\\xf7\\xbf\\xbf\\xbf"},
        {"\xf8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
        {"\xfe\xff", "\\xfe\\xff"},
        // Overlong forms, surrogates and what lies beyond U+10FFFF.
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"\xe0\x9f\xbf", "\\xe0\\x9f\\xbf"},
        {"\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // U+D800
        {"\xed\xbf\xbf", "\\xed\\xbf\\xbf"}, // U+DFFF
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        // Sequences cut short, at the end and before other text.
        {"\xe2\x82x", "\\xe2\\x82x"},
        {"\xf0\x9f\x8e", "\\xf0\\x9f\\x8e"},
        {"\xf0\x9f\x8e\xc3\xa9", "\\xf0\\x9f\\x8e\xc3\xa9"},
        {"\xe2\x1b[2J", "\\xe2\\x1b[2J"},
        // The edges that are well formed pass unchanged.
        {"\xc2\xa0 \xdf\xbf", "\xc2\xa0 \xdf\xbf"},
        {"\xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf",
         "\xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf"},
        {"\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", "\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf"},
    };
    for (const auto &[text, shown] : cases) {
        EXPECT_EQ(refhost::escaped(text), shown);
    }
}

// In JSON, text that JSON can hold and writes safely stays as it is (C0
// controls become \u escapes in the dump); any other is the escaped text.
TEST(ShownInJson, KeepsPlainTextAndEscapesWhatJsonCannotHoldOrWritesAsItIs) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/tmp/golden.jsonl", "/tmp/golden.jsonl"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"back\\slash \"quote\"", "back\\slash \"quote\""},
        {"a\x1b[2Jb\n", "a\x1b[2Jb\n"},
        {"a\x7f", "a\\x7f"},
        {"a\xc2\x9b", "a\\xc2\\x9b"},
        {"a\xf5 and \"b\"", "a\\xf5 and \\\"b\\\""},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},
    };
    for (const auto &[text, shown] : cases) {
        EXPECT_EQ(refhost::shownInJson(text), shown);
    }
}

} // namespace
