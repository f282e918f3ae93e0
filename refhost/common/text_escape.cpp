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

// The well-formed UTF-8 sequences, by their lead byte: how long each is and
// the range of its second byte, which excludes the overlong forms (E0, F0),
// the surrogates (ED) and what lies beyond U+10FFFF (F4). Every other byte
// (80 to C1, F5 to FF) starts no sequence. C2 starts at A0, since U+0080 to
// U+009F are the C1 controls (CSI among them).
struct Utf8Lead {
    uint8_t first;
    uint8_t last;
    uint8_t length;
    uint8_t secondFirst;
    uint8_t secondLast;
};

constexpr Utf8Lead utf8Leads[] = {
    {0xC2, 0xC2, 2, 0xA0, 0xBF}, {0xC3, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[at], 0 when there is
// none: its lead byte is then shown escaped, and what follows is looked at anew.
size_t utf8Length(const std::string &text, size_t at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    for (const Utf8Lead &lead : utf8Leads) {
        if (byte < lead.first || byte > lead.last) {
            continue;
        }
        if (at + lead.length > text.size()) {
            return 0;
        }
        const auto second = static_cast<uint8_t>(text[at + 1]);
        if (second < lead.secondFirst || second > lead.secondLast) {
            return 0;
        }
        for (size_t i = 2; i < lead.length; ++i) {
            if (!isContinuation(static_cast<uint8_t>(text[at + i]))) {
                return 0;
            }
        }
        return lead.length;
    }
    return 0;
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

std::string shownInJson(const std::string &text) {
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        if (byte == 0x7F) {
            return escaped(text);
        }
        if (byte < 0x80) {
            ++at;
            continue;
        }
        const size_t length = utf8Length(text, at);
        if (length == 0) {
            return escaped(text);
        }
        at += length;
    }
    return text;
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
