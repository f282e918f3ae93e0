// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Payloads as hex text, as the state and golden files hold them: what is
// written reads back, and a text that is not hex byte pairs is refused whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/hex_text.h"

namespace {

TEST(HexText, WrittenLowerCaseAndReadInEitherCase) {
    const refhost::Bytes bytes = {0x00, 0x09, 0x0a, 0x80, 0xbb, 0xff};
    EXPECT_EQ(refhost::hexOf(bytes), "00090a80bbff");
    for (const char *text : {"00090a80bbff", "00090A80BBFF", "00090a80BbfF"}) {
        refhost::Bytes read = {0x55};
        ASSERT_TRUE(refhost::bytesFromHex(text, &read)) << text;
        EXPECT_EQ(read, bytes) << text;
    }
    refhost::Bytes empty = {0x55};
    ASSERT_TRUE(refhost::bytesFromHex("", &empty));
    EXPECT_TRUE(empty.empty());
}

// The neighbours of each digit range, and a pair cut short; a refused text
// leaves what the caller had.
TEST(HexText, RefusesAnythingButWholeHexBytePairs) {
    for (const char *text :
         {"0", "80bb0", "/0", ":0", "@0", "G0", "`0", "g0", "0G", "0g", " 0", "0x", "-1"}) {
        refhost::Bytes read = {0x55};
        EXPECT_FALSE(refhost::bytesFromHex(text, &read)) << text;
        EXPECT_EQ(read, refhost::Bytes{0x55}) << text;
    }
}

} // namespace
