// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// @FILE arguments: a box keeps its options in a file, one argument per line,
// and names the file on the command line.
#ifndef OUTPORTS_AUDIO_REFHOST_OPTION_FILES_H
#define OUTPORTS_AUDIO_REFHOST_OPTION_FILES_H

#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "command_line/host_options.h"

namespace refhost {

// A list of options far larger than the library's whole command line.
constexpr off_t largestOptionFile = 1 << 20;

// One argument of the expanded command line, and where it came from:
// "FILE:LINE" for a line of an option file, empty for the command line; and
// whether a lone "--" before it, in its own file or on the command line, makes
// it the library's alone.
struct Argument {
    std::string text;
    std::string origin;
    bool afterDoubleDash = false;
};

// The command line (without the program name) with every "@FILE" replaced by
// the arguments in FILE, recursively. A file over largestOptionFile bytes is
// refused without being read. In a file, blank lines and lines that
// start with "#" are skipped and spaces around each line are trimmed. After a
// lone "--" nothing is expanded any more: on the command line up to its end,
// in an option file up to the end of that file. Throws Refusal for a file that
// cannot be read and for one that includes itself, directly or through others.
std::vector<Argument> expandOptionFiles(const std::vector<std::string> &args);

// The whole argument vector after expansion, args[0] the program name, with
// the origin of each argument ("" for the command line) and whether it comes
// after a lone "--".
struct CommandLine {
    std::vector<std::string> args;
    std::vector<std::string> origins;
    std::vector<bool> afterDoubleDash;
};
CommandLine expandCommandLine(uint32_t argc, char *argv[]);

// error, with the origin of the argument it is about in front of its message.
Refusal located(const Refusal &error, const std::string &origin);

} // namespace refhost

#endif
