// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The tool's messages on standard error, each on a line that names the
// program first, so that a user who runs it from a script or a board's boot
// can tell its lines from those of the programs around it.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMON_ERROR_MESSAGE_H
#define OUTPORTS_AUDIO_REFHOST_COMMON_ERROR_MESSAGE_H

#include <string>
#include <vector>

namespace refhost {

// What every message line of the tool begins with, also the ones written
// from a signal handler, which cannot call printError.
inline constexpr char messagePrefix[] = "outports-audio: ";

// messagePrefix, message and each detail line on a line of its own, on
// standard error.
void printError(const std::string &message, const std::vector<std::string> &details = {});

} // namespace refhost

#endif
