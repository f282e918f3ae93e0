// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The tool's messages on standard error, each on a line that names the
// program first, so that a user who runs it from a script or a board's boot
// can tell its lines from those of the programs around it.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMON_ERROR_MESSAGE_H
#define OUTPORTS_AUDIO_REFHOST_COMMON_ERROR_MESSAGE_H

#include <cstddef>
#include <string>
#include <vector>

#include "common/program_name.h"

namespace refhost {

// programName and ": ", put together by the compiler: a signal handler
// writes the prefix too, and cannot build a string.
struct MessagePrefixText {
    char text[sizeof programName + 2];
};
constexpr MessagePrefixText messagePrefixOfProgramName() {
    MessagePrefixText prefix{};
    const size_t length = sizeof programName - 1;
    for (size_t i = 0; i < length; ++i) {
        prefix.text[i] = programName[i];
    }
    prefix.text[length] = ':';
    prefix.text[length + 1] = ' ';
    return prefix;
}
inline constexpr MessagePrefixText messagePrefixText = messagePrefixOfProgramName();

// What every message line of the tool begins with, "outports-audio: ", also
// the ones written from a signal handler, which cannot call printError.
inline constexpr const char *messagePrefix = messagePrefixText.text;

// messagePrefix, message and each detail line on a line of its own, on
// standard error.
void printError(const std::string &message, const std::vector<std::string> &details = {});

} // namespace refhost

#endif
