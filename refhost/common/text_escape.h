// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Text from outside the tool (arguments, paths, file contents, golden members,
// a backend's texts, the loader's messages) echoed in messages or in the
// trace: control bytes and bytes that are not UTF-8 are shown escaped, so
// that such a text cannot drive the terminal. Every echo of such a text goes
// through one of these functions.
#ifndef OUTPORTS_AUDIO_REFHOST_TEXT_ESCAPE_H
#define OUTPORTS_AUDIO_REFHOST_TEXT_ESCAPE_H

#include <string>

namespace refhost {

// "\n", "\t", "\r", "\\" and "\xHH" for the other control bytes (C0, DEL and
// the C1 controls), for a quote and for each byte of malformed UTF-8 (a bad
// lead byte, a sequence cut short, an overlong form, a surrogate); printable
// ASCII and well-formed UTF-8 text pass unchanged.
std::string escaped(const std::string &text);

// The escaped text in double quotes, as messages show a file name. A text
// longer than any path shows its first PATH_MAX bytes, as quotedArgument does.
std::string quoted(const std::string &text);

// The escaped text in double quotes, as messages show an argument: one longer
// than longestShownArgument bytes shows its first ones, then "..." and its
// length ("-AAAA"... (200 bytes)), so that a huge argument gives a short message.
constexpr size_t longestShownArgument = 64;
std::string quotedArgument(const std::string &text);

// Text from outside as a JSON string member: unchanged when it is well-formed
// UTF-8 with no control but those that JSON writes as escapes itself (C0),
// so that a path of plain text reads back as the same path; else escaped(text),
// since JSON can hold no malformed UTF-8 (the dump would throw) and writes
// DEL and the C1 controls as they are.
std::string shownInJson(const std::string &text);

} // namespace refhost

#endif
