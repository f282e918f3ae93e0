// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/state_file_session.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text_escape.h"
#include "files/file_reader.h"
#include "files/path_checks.h"

namespace refhost {
namespace {

std::string shownName(const std::string &path) {
    return "state file " + quoted(path);
}

[[noreturn]] void refuse(const std::string &path, const std::string &why) {
    throw Refusal(shownName(path) + ": " + why);
}

[[noreturn]] void refuseFolder(const std::string &path, const std::string &folder, int error) {
    refuse(path, "folder " + quoted(folder) + " cannot take a new file: " + std::strerror(error));
}

// The lock file, created as the state file would be (0666 less the umask). A
// link planted in its place is not followed, so that a run in a shared folder
// cannot be made to create or open a file elsewhere; O_NONBLOCK keeps a FIFO
// from holding the open up.
int openLockFile(const std::string &path, const std::string &lockPath) {
    const int descriptor =
        ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    const std::string name = "the lock file " + quoted(lockPath);
    if (descriptor < 0) {
        const int error = errno;
        refuse(path, error == ELOOP    ? name + " is a symbolic link"
                     : error == EISDIR ? name + " is not a regular file"
                                       : "cannot open " + name + ": " + std::strerror(error));
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        refuse(path, name + " is not a regular file");
    }
    return descriptor;
}

// Polls rather than blocks, so that a run held up too long can say so.
int lockBeside(const std::string &path, const std::string &target) {
    const int descriptor = openLockFile(path, target + ".lock");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lockWaitSeconds);
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            close(descriptor);
            refuse(path, error == EWOULDBLOCK
                             ? "still locked by another run after " +
                                   std::to_string(lockWaitSeconds) + " s"
                             : std::string("cannot lock: ") + std::strerror(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return descriptor;
}

// True, with *status, when target exists.
bool existingFile(const std::string &path, const std::string &target, struct stat *status) {
    if (stat(target.c_str(), status) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        refuse(path, std::strerror(errno));
    }
    return false;
}

void checkCanBeReplaced(const std::string &path, const std::string &target) {
    struct stat status {};
    if (existingFile(path, target, &status)) {
        checkReplaceable(target, status, shownName(path));
    }
    if (const int error = folderTakesAFile(target)) {
        refuseFolder(path, folderOf(target), error);
    }
}

std::string readWhole(const std::string &path, const std::string &target) {
    return readWholeFile(target, "state file " + quoted(path));
}

} // namespace

StateFileSession StateFileSession::open(const std::string &path) {
    StateFileSession session;
    session.shownPath_ = path;
    session.target_ = followLinks(path, shownName(path));
    // Checked before the lock file is made, so that a refused run leaves none
    // behind; removing a lock file once made would not be safe, since another
    // run may be waiting on it while a third makes a new one, and the two would
    // each hold a lock of their own.
    checkCanBeReplaced(path, session.target_);
    session.lockDescriptor_ = lockBeside(path, session.target_);
    // Under the lock: what another run did meanwhile is what counts.
    removeLeftoverTemporaries(session.target_);
    struct stat status {};
    session.kept_ = attributesOfANewFile();
    if (existingFile(path, session.target_, &status)) {
        checkReplaceable(session.target_, status, shownName(path));
        session.kept_ = {static_cast<mode_t>(status.st_mode & 07777), true, status.st_uid,
                         status.st_gid};
        session.loaded_ = engineStateFromJson(readWhole(path, session.target_), path);
    }
    return session;
}

StateFileSession::StateFileSession(StateFileSession &&other) noexcept
    : shownPath_(std::move(other.shownPath_)), target_(std::move(other.target_)),
      lockDescriptor_(std::exchange(other.lockDescriptor_, -1)), kept_(other.kept_),
      loaded_(std::move(other.loaded_)) {}

StateFileSession &StateFileSession::operator=(StateFileSession &&other) noexcept {
    if (this != &other) {
        if (lockDescriptor_ >= 0) {
            close(lockDescriptor_);
        }
        shownPath_ = std::move(other.shownPath_);
        target_ = std::move(other.target_);
        lockDescriptor_ = std::exchange(other.lockDescriptor_, -1);
        kept_ = other.kept_;
        loaded_ = std::move(other.loaded_);
    }
    return *this;
}

StateFileSession::~StateFileSession() {
    if (lockDescriptor_ >= 0) {
        close(lockDescriptor_);
    }
}

bool StateFileSession::save(const PropertyStore &values, std::string *failure) {
    const WriteOutcome outcome = replaceFile(target_, engineStateToJson(values), kept_);
    if (!outcome.failure.empty()) {
        *failure = shownName(shownPath_) + ": " + outcome.failure;
        return false;
    }
    for (const std::string &warning : outcome.warnings) {
        std::cerr << "outports-audio: " << shownName(shownPath_) << ": saved, but " << warning
                  << '\n';
    }
    return true;
}

} // namespace refhost
