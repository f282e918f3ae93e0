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
#include "files/file_lock.h"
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
    session.lockDescriptor_ = lockBeside(session.target_, shownName(path), lockWaitSeconds);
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
