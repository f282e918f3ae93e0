// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "common/hex_text.h"

namespace refhost {
namespace {

// Gives -1 for a character that is no hex digit, since 0 is itself a digit's value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string hexOf(const Bytes &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        // The high half goes first: 0xA5 gives "a", then "5".
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

bool bytesFromHex(const std::string &text, Bytes *bytes) {
    // An even length keeps text[i + 1] below within the text; empty text passes and gives no
    // bytes.
    if (text.size() % 2 != 0) {
        return false;
    }
    // Decoded apart, so that a refused digit leaves *bytes as it was.
    Bytes decoded;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // "3F" gives 3 << 4 | 15, which is 63.
        decoded.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    *bytes = std::move(decoded);
    return true;
}

} // namespace refhost
