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

} // namespace
