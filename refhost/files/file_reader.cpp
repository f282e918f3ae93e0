// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/file_reader.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "common/refusal.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

// Read in pieces of this size, so that a file that reports no size costs no
// more memory than it holds.
constexpr size_t readPiece = 64 * 1024;

// ENOENT gets its own wording because openResolvedFile passes it in itself for a path that
// resolution found missing, so that case reads the same as a failed open.
std::string openProblem(int error) {
    return error == ENOENT ? "no such file" : std::strerror(error);
}

// Nothing for a regular file; a device or a FIFO would block or never end.
std::optional<std::string> kindProblem(mode_t mode) {
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO, not a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a regular file";
    }
    return "not a regular file";
}

// bytes: the size fstat gave, or "over N" for what was read.
std::string tooLarge(const std::string &bytes) {
    return bytes + " bytes, more than any file this tool reads (" + std::to_string(largestFile) +
           ")";
}

[[noreturn]] void refuse(const std::string &name, const std::string &reason) {
    throw Refusal(name + ": " + reason);
}

} // namespace

std::string lineMessage(const std::string &path, size_t line, const std::string &reason) {
    return escaped(path) + ":" + std::to_string(line) + ": " + reason;
}

// The kind is checked twice: on the status that came with the resolved path, so that a device or a
// FIFO is refused before it is opened, and again on the descriptor, since the name may lead to
// another file by then.
OpenedFile openResolvedFile(ResolvedPath where, const std::string &name) {
    if (!where.exists) {
        refuse(name, openProblem(ENOENT));
    }
    if (const auto problem = kindProblem(where.status.st_mode)) {
        refuse(name, *problem);
    }
    OpenedFile file;
    // O_NOFOLLOW turns a link swapped in after the resolution into ELOOP, and O_NONBLOCK keeps a
    // FIFO swapped in from holding the open up. The descriptor was empty, so reset closes nothing
    // and errno is still openat's.
    file.descriptor.reset(openat(where.folder.get(), where.name.c_str(),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.descriptor.valid()) {
        refuse(name, errno == ELOOP ? "replaced by a symbolic link while it was opened"
                                    : openProblem(errno));
    }
    if (fstat(file.descriptor.get(), &file.status) != 0) {
        refuse(name, std::strerror(errno));
    }
    if (const auto problem = kindProblem(file.status.st_mode)) {
        refuse(name, *problem);
    }
    // Moved last: the open above still needs the folder and the name in it.
    file.where = std::move(where);
    return file;
}

OpenedFile openRegularFile(const std::string &path, const std::string &name) {
    return openResolvedFile(resolvePath(path, name), name);
}

std::string readWholeOpenedFile(const OpenedFile &file, const std::string &name) {
    // A first check that saves reading a file known to be too large: 1048576 bytes pass, 1048577
    // do not. The size may be wrong or out of date, so the loop below checks again.
    if (file.status.st_size > static_cast<off_t>(largestFile)) {
        refuse(name, tooLarge(std::to_string(file.status.st_size)));
    }
    std::string text;
    for (;;) {
        const size_t done = text.size();
        text.resize(done + readPiece);
        const ssize_t got = read(file.descriptor.get(), &text[done], readPiece);
        if (got < 0 && errno == EINTR) {
            // Drops the piece added for this read; otherwise its zero bytes would count as content
            // read.
            text.resize(done);
            continue;
        }
        if (got < 0) {
            refuse(name, std::string("read failed: ") + std::strerror(errno));
        }
        text.resize(done + static_cast<size_t>(got));
        // Checked after each piece, so text never grows more than one piece past the limit. A file
        // of exactly largestFile bytes passes here, and the next read gives 0 and ends the loop.
        if (text.size() > largestFile) {
            refuse(name, tooLarge("over " + std::to_string(largestFile)));
        }
        if (got == 0) {
            return text;
        }
    }
}

std::string readWholeFile(const std::string &path, const std::string &name, struct stat *status) {
    const OpenedFile file = openRegularFile(path, name);
    std::string text = readWholeOpenedFile(file, name);
    // Set only once the whole file is read: after a Refusal the caller's status is unchanged.
    if (status != nullptr) {
        *status = file.status;
    }
    return text;
}

} // namespace refhost
