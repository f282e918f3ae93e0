// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one way the tool reads a file a user names: option files, state files,
// golden files and, for the check before dlopen, backends. A name may lead to
// a FIFO, a folder, /dev/zero or a /proc file that says it is empty; none of
// them can block the tool or make it read without end.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_FILE_READER_H
#define OUTPORTS_AUDIO_REFHOST_FILES_FILE_READER_H

#include <cstddef>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace refhost {

// No file the tool reads or writes holds more bytes: the writer refuses to
// write what the reader would refuse to read. A full engine state or a long
// list of options is a few kilobytes.
constexpr size_t largestFile = 1 << 20;

// Messages about a file take one of two forms: "FILE: reason" about the whole
// file, where FILE is how the caller names it (`state file "box.json"`), and
// "PATH:LINE: reason" about one of its lines, as a compiler gives it. Paths
// are escaped, so that a name cannot drive the terminal.
std::string lineMessage(const std::string &path, size_t line, const std::string &reason);

// Why path is not a regular file that exists ("no such file", "a FIFO, not a
// regular file", the system's reason...); nothing when it is. *status gets
// what stat found, for the caller's identity checks. For a file the tool does
// not read itself, such as a backend before dlopen.
std::optional<std::string> regularFileProblem(const std::string &path, struct stat *status);

// The whole of the regular file at path, opened without blocking and checked
// on the descriptor that was opened. The bound holds on the bytes actually
// read, so that a file that grows while it is read, or one under /proc that
// reports no size, cannot pass it. Throws Refusal ("NAME: reason") for a file
// that is missing, is not a regular file, holds more than largestFile bytes
// or cannot be read. *status, when given, gets what fstat found.
std::string readWholeFile(const std::string &path, const std::string &name,
                          struct stat *status = nullptr);

} // namespace refhost

#endif
