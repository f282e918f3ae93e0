// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// @FILE arguments: a box keeps its options in a file, one argument per line,
// and names the file on the command line.
#ifndef OUTPORTS_AUDIO_REFHOST_OPTION_FILES_H
#define OUTPORTS_AUDIO_REFHOST_OPTION_FILES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "command_line/host_options.h"
#include "files/file_reader.h"

namespace refhost {

// The bounds of one expansion, each far beyond what a box needs (its whole
// command line is a few kilobytes), and together small enough that a file
// naming another twice over, a chain of thousands of files or a file named
// hundreds of times cannot take the tool's memory or time. One option file may
// hold largestFile bytes (1 MiB).
//
// Files named through files, counting the one the command line names.
constexpr size_t deepestOptionFiles = 32;
// Arguments in all, after expansion.
constexpr size_t mostArguments = 1 << 20;
// Bytes of option files in all, a file counted each time it is named.
constexpr size_t mostOptionFileBytes = 16 << 20;

// The bounds as a record, so that a fuzz target can make them small enough
// to reach them quickly.
struct ExpansionBounds {
    size_t depth = deepestOptionFiles;
    size_t arguments = mostArguments;
    size_t bytes = mostOptionFileBytes;
};

// A file is the same one, through whatever path, when device and inode agree.
using FileIdentity = std::pair<dev_t, ino_t>;

// What an option file holds, and which file it is.
struct OptionFileText {
    FileIdentity identity;
    std::string text;
};

// Gives the text of the option file at path, or throws Refusal ("NAME:
// reason", name being how messages show the file). The tool reads through the
// file layer; a fuzz target gives files from memory.
using OptionFileSource =
    std::function<OptionFileText(const std::string &path, const std::string &name)>;
OptionFileText readOptionFile(const std::string &path, const std::string &name);

// Where an argument came from: a line of an option file, or the command line
// (no file). A file's shown name is shared by all of its lines, so that a long
// path costs once per file and not once per argument.
struct Origin {
    std::shared_ptr<const std::string> file; // escaped; null for the command line
    size_t line = 0;
    // "FILE:LINE", or "" for the command line.
    std::string text() const;
};

// One argument of the expanded command line, where it came from, and whether
// a lone "--" before it, in its own file or on the command line, makes it the
// library's alone.
struct Argument {
    std::string text;
    Origin origin;
    bool afterDoubleDash = false;
};

// The command line (without the program name) with every "@FILE" replaced by
// the arguments in FILE, and the same for every "@FILE" in those. In a file,
// blank lines and lines that start with "#" are skipped and spaces around each
// line are trimmed. After a lone "--" nothing is expanded any more: on the
// command line up to its end, in an option file up to the end of that file.
// Each path is read once; a file named again is taken as it was read. Throws
// Refusal for a file that cannot be read, for one that includes itself,
// directly or through others, and when the expansion passes one of its bounds.
std::vector<Argument> expandOptionFiles(const std::vector<std::string> &args,
                                        const OptionFileSource &source = readOptionFile,
                                        const ExpansionBounds &bounds = {});

// The whole argument vector after expansion, args[0] the program name, with
// the origin of each argument ("" for the command line) and whether it comes
// after a lone "--".
struct CommandLine {
    std::vector<std::string> args;
    std::vector<Origin> origins;
    std::vector<bool> afterDoubleDash;
};
CommandLine expandCommandLine(uint32_t argc, char *argv[]);

// error, with the origin of the argument it is about in front of its message.
Refusal located(const Refusal &error, const Origin &origin);

} // namespace refhost

#endif
