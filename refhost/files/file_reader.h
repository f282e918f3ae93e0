// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one way the tool reads a file a user names: option files, state files,
// golden files and backends. A name may lead to a FIFO, a folder, /dev/zero or
// a /proc file that says it is empty; none of them can block the tool or make
// it read without end. Each name is resolved as path_rules.h says, so that
// every file the tool is given follows one rule for links and paths.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_FILE_READER_H
#define OUTPORTS_AUDIO_REFHOST_FILES_FILE_READER_H

#include <cstddef>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "files/descriptor.h"
#include "files/path_rules.h"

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

// The regular file that path leads to (resolvePath), opened for reading
// without blocking and without following a link put in its place meanwhile.
// Anything but a regular file is refused before it is opened, so that opening
// a device or a FIFO has no effect. Throws Refusal ("NAME: reason").
struct OpenedFile {
    Descriptor descriptor;
    struct stat status {}; // what fstat found on the descriptor
    ResolvedPath where;
};
OpenedFile openRegularFile(const std::string &path, const std::string &name);
// The same for a path already resolved, which must exist.
OpenedFile openResolvedFile(ResolvedPath where, const std::string &name);

// The whole of an opened file. The bound holds on the bytes actually read, so
// that a file that grows while it is read, or one under /proc that reports no
// size, cannot pass it. Throws Refusal ("NAME: reason") for a file that holds
// more than largestFile bytes or cannot be read.
std::string readWholeOpenedFile(const OpenedFile &file, const std::string &name);

// openRegularFile and readWholeOpenedFile: the whole of the regular file at
// path. *status, when given, gets what fstat found.
std::string readWholeFile(const std::string &path, const std::string &name,
                          struct stat *status = nullptr);

} // namespace refhost

#endif
