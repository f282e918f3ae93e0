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

namespace refhost {
namespace {

[[noreturn]] void refuse(const std::string &shownName, const std::string &why) {
    throw Refusal(shownName + ": " + why);
}

// The lock file, created as the state file would be (0666 less the umask). A
// link planted in its place is not followed, so that a run in a shared folder
// cannot be made to create or open a file elsewhere; O_NONBLOCK keeps a FIFO
// from holding the open up.
int openLockFile(const std::string &shownName, const std::string &lockPath) {
    const int descriptor =
        ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    const std::string name = "the lock file " + quoted(lockPath);
    if (descriptor < 0) {
        const int error = errno;
        refuse(shownName, error == ELOOP    ? name + " is a symbolic link"
                          : error == EISDIR ? name + " is not a regular file"
                                            : "cannot open " + name + ": " + std::strerror(error));
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        refuse(shownName, name + " is not a regular file");
    }
    return descriptor;
}

} // namespace

// Polls rather than blocks, so that a run held up too long can say so.
int lockBeside(const std::string &target, const std::string &shownName, int waitSeconds) {
    const int descriptor = openLockFile(shownName, target + ".lock");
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
