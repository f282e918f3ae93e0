// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/state_file_session.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/text_escape.h"
#include "files/file_reader.h"

namespace refhost {
namespace {

// Linux gives up on a chain of links after 40 as well.
constexpr int mostLinks = 40;

[[noreturn]] void refuse(const std::string &path, const std::string &why) {
    throw Refusal("state file " + quoted(path) + ": " + why);
}

std::string folderOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links leads to; it need not exist. A relative
// link is relative to the folder of the link.
std::string followLinks(const std::string &path) {
    std::string current = path;
    for (int hop = 0; hop < mostLinks; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::vector<char> link(static_cast<size_t>(status.st_size) + 2);
        const ssize_t length = readlink(current.c_str(), link.data(), link.size() - 1);
        if (length < 0) {
            refuse(path, std::strerror(errno));
        }
        const std::string text(link.data(), static_cast<size_t>(length));
        current = text[0] == '/' ? text : folderOf(current) + "/" + text;
    }
    refuse(path, std::strerror(ELOOP));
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

// A write bit for nobody is a file its owner keeps read-only: refused even
// where the process could write it anyway (as root).
void checkWritable(const std::string &path, const std::string &target, const struct stat &status) {
    if (!S_ISREG(status.st_mode)) {
        refuse(path, "not a regular file");
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        access(target.c_str(), W_OK) != 0) {
        refuse(path, "cannot be written (read-only, or not this user's to write)");
    }
}

// Creates and removes a file where the save will create its temporary one.
void checkFolderTakesAFile(const std::string &path, const std::string &target,
                           const std::string &folder) {
    std::string probe = target + ".XXXXXX";
    const int descriptor = mkstemp(probe.data());
    if (descriptor < 0) {
        refuseFolder(path, folder, errno);
    }
    close(descriptor);
    unlink(probe.c_str());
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

void checkCanBeReplaced(const std::string &path, const std::string &target,
                        const std::string &folder) {
    struct stat status {};
    if (existingFile(path, target, &status)) {
        checkWritable(path, target, status);
    }
    checkFolderTakesAFile(path, target, folder);
}

std::string readWhole(const std::string &path, const std::string &target) {
    return readWholeFile(target, "state file " + quoted(path));
}

mode_t modeForANewFile() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int descriptor, const std::string &text) {
    const char *failSave = std::getenv(failSaveVariable);
    if (failSave != nullptr && failSave[0] != '\0') {
        errno = ENOSPC;
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno != EINTR) {
            return false;
        }
        done += written > 0 ? static_cast<size_t>(written) : 0;
    }
    return true;
}

// 0 when text is in the file and on the disk, else the error. The mode is set
// after the owner, since a change of owner clears the set-id bits.
int writeTemporary(int descriptor, mode_t mode, const std::string &text) {
    if (fchmod(descriptor, mode) != 0 || !writeAll(descriptor, text) || fsync(descriptor) != 0) {
        const int error = errno;
        close(descriptor);
        return error;
    }
    return close(descriptor) == 0 ? 0 : errno;
}

bool syncFolder(const std::string &folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = fsync(descriptor) == 0;
    const int error = errno;
    close(descriptor);
    errno = error;
    return synced;
}

} // namespace

StateFileSession StateFileSession::open(const std::string &path) {
    StateFileSession session;
    session.shownPath_ = path;
    session.target_ = followLinks(path);
    session.folder_ = folderOf(session.target_);
    struct stat status {};
    if (session.target_.back() == '/' ||
        (stat(session.target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode))) {
        refuse(path, "not a regular file");
    }
    // Checked before the lock file is made, so that a refused run leaves none
    // behind; removing a lock file once made would not be safe, since another
    // run may be waiting on it while a third makes a new one, and the two would
    // each hold a lock of their own.
    checkCanBeReplaced(path, session.target_, session.folder_);
    session.lockDescriptor_ = lockBeside(path, session.target_);
    // Under the lock: what another run saved meanwhile is what counts.
    session.existed_ = existingFile(path, session.target_, &status);
    if (session.existed_) {
        checkWritable(path, session.target_, status);
    }
    session.mode_ = session.existed_ ? status.st_mode & 07777 : modeForANewFile();
    session.owner_ = status.st_uid;
    session.group_ = status.st_gid;
    if (session.existed_) {
        session.loaded_ = engineStateFromJson(readWhole(path, session.target_), path);
    }
    return session;
}

StateFileSession::StateFileSession(StateFileSession &&other) noexcept
    : shownPath_(std::move(other.shownPath_)), target_(std::move(other.target_)),
      folder_(std::move(other.folder_)), lockDescriptor_(std::exchange(other.lockDescriptor_, -1)),
      existed_(other.existed_), mode_(other.mode_), owner_(other.owner_), group_(other.group_),
      loaded_(std::move(other.loaded_)) {}

StateFileSession &StateFileSession::operator=(StateFileSession &&other) noexcept {
    if (this != &other) {
        if (lockDescriptor_ >= 0) {
            close(lockDescriptor_);
        }
        shownPath_ = std::move(other.shownPath_);
        target_ = std::move(other.target_);
        folder_ = std::move(other.folder_);
        lockDescriptor_ = std::exchange(other.lockDescriptor_, -1);
        existed_ = other.existed_;
        mode_ = other.mode_;
        owner_ = other.owner_;
        group_ = other.group_;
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
    const std::string failed = "state file " + quoted(shownPath_) + ": not saved: ";
    std::string temporary = target_ + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        *failure = failed + std::strerror(errno);
        return false;
    }
    if (existed_ && fchown(descriptor, owner_, group_) != 0) {
        // Not this process's to give away: keep at least the group if it may.
        (void)fchown(descriptor, static_cast<uid_t>(-1), group_);
    }
    int error = writeTemporary(descriptor, mode_, engineStateToJson(values));
    if (error == 0 && std::rename(temporary.c_str(), target_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        *failure = failed + std::strerror(error);
        return false;
    }
    if (!syncFolder(folder_)) {
        *failure = "state file " + quoted(shownPath_) +
                   ": saved, but its folder could not be synced: " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace refhost
