// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/file_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/refusal.h"
#include "common/text_escape.h"
#include "files/atomic_writer.h"
#include "files/descriptor.h"

namespace refhost {
namespace {

constexpr int lockFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

[[noreturn]] void refuse(const std::string &shownName, const std::string &why) {
    throw Refusal(shownName + ": " + why);
}

// Opens the lock file, or makes it with the mode of a new state file: the
// umask alone could leave it unreadable to its owner (0277).
int openOrMake(int folder, const std::string &name) {
    for (;;) {
        const int opened = openat(folder, name.c_str(), lockFlags);
        if (opened >= 0 || errno != ENOENT) {
            return opened;
        }
        const int made = openat(folder, name.c_str(), lockFlags | O_CREAT | O_EXCL, 0666);
        if (made >= 0) {
            if (!makeNewFileUsable(made)) {
                const int error = errno;
                close(made);
                errno = error;
                return -1;
            }
            return made;
        }
        if (errno != EEXIST) {
            return -1;
        }
        // Another run made it in between: open the one it made.
    }
}

// The lock file, created as a new state file would be. A link planted in its
// place is not followed, so that a run in a shared folder cannot be made to
// create or open a file elsewhere; O_NONBLOCK keeps a FIFO from holding the
// open up.
int openLockFile(const ResolvedPath &target, const std::string &shownName) {
    const std::string lockName = target.name + ".lock";
    Descriptor descriptor(openOrMake(target.folder.get(), lockName));
    const std::string name = "the lock file " + quoted(target.path + ".lock");
    if (!descriptor.valid()) {
        const int error = errno;
        refuse(shownName, error == ELOOP    ? name + " is a symbolic link"
                          : error == EISDIR ? name + " is not a regular file"
                                            : "cannot open " + name + ": " + std::strerror(error));
    }
    struct stat status {};
    if (fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        refuse(shownName, name + " is not a regular file");
    }
    return descriptor.release();
}

} // namespace

// Polls rather than blocks, so that a run held up too long can say so.
int lockBeside(const ResolvedPath &target, const std::string &shownName, int waitSeconds) {
    const int descriptor = openLockFile(target, shownName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            close(descriptor);
            refuse(shownName,
                   error == EWOULDBLOCK
                       ? "still locked by another run after " + std::to_string(waitSeconds) + " s"
                       : std::string("cannot lock: ") + std::strerror(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return descriptor;
}

} // namespace refhost
