// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "common/text_escape.h"

#include <climits>
#include <cstdint>

namespace refhost {
namespace {

std::string hexEscape(uint8_t byte) {
    static const char digits[] = "0123456789abcdef";
    return std::string("\\x") + digits[byte >> 4] + digits[byte & 0x0F];
}

// The length of the UTF-8 sequence at text[at], 0 when there is none. Overlong
// forms are let through: they print as text, never as a control.
size_t utf8Length(const std::string &text, size_t at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    const size_t length = byte >= 0xF0 && byte <= 0xF4   ? 4
                          : byte >= 0xE0                 ? 3
                          : byte >= 0xC2 && byte <= 0xDF ? 2
                                                         : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<uint8_t>(text[at + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // U+0080 to U+009F are the C1 controls (CSI among them).
    const bool c1Control = byte == 0xC2 && static_cast<uint8_t>(text[at + 1]) < 0xA0;
    return c1Control ? 0 : length;
}

std::string escapedAscii(uint8_t byte) {
    switch (byte) {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    case '\\':
        return "\\\\";
    case '"':
        return "\\\"";
    default:
        return byte < 0x20 || byte == 0x7F ? hexEscape(byte) : std::string(1, char(byte));
    }
}

} // namespace

std::string escaped(const std::string &text) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {
            shown += escapedAscii(byte);
            ++at;
            continue;
        }
        const size_t length = utf8Length(text, at);
        shown += length != 0 ? text.substr(at, length) : hexEscape(byte);
        at += length != 0 ? length : 1;
    }
    return shown;
}

namespace {

std::string quotedUpTo(const std::string &text, size_t longest) {
    if (text.size() <= longest) {
        return "\"" + escaped(text) + "\"";
    }
    return "\"" + escaped(text.substr(0, longest)) + "\"... (" + std::to_string(text.size()) +
           " bytes)";
}

} // namespace

std::string quoted(const std::string &text) {
    return quotedUpTo(text, PATH_MAX);
}

std::string quotedArgument(const std::string &text) {
    return quotedUpTo(text, longestShownArgument);
}

} // namespace refhost
