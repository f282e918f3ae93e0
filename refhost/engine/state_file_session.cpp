// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/state_file_session.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/error_message.h"
#include "common/text_escape.h"
#include "files/file_lock.h"
#include "files/file_reader.h"
#include "files/path_rules.h"

namespace refhost {
namespace {

std::string shownName(const std::string &path) {
    return "state file " + quoted(path);
}

[[noreturn]] void refuse(const std::string &path, const std::string &why) {
    throw Refusal(shownName(path) + ": " + why);
}

// Everything about the target that can be checked without the lock.
void checkCanBeReplaced(const std::string &path, const ResolvedPath &target) {
    if (target.exists) {
        checkReplaceable(target, shownName(path));
    }
    if (const int error = folderTakesAFile(target)) {
        refuse(path, "folder " + quoted(folderOf(target.path)) +
                         " cannot take a new file: " + std::strerror(error));
    }
    checkRenameable(target, shownName(path));
}

// The target as it is now, under the lock: what another run did meanwhile is
// what counts.
void lookAgain(const std::string &path, ResolvedPath *target) {
    target->exists = fstatat(target->folder.get(), target->name.c_str(), &target->status,
                             AT_SYMLINK_NOFOLLOW) == 0;
    if (!target->exists && errno != ENOENT) {
        refuse(path, std::strerror(errno));
    }
    if (target->exists) {
        checkReplaceable(*target, shownName(path));
    }
}

} // namespace

StateFileSession StateFileSession::open(const std::string &path, int32_t runEngine) {
    StateFileSession session;
    session.shownPath_ = path;
    ResolvedPath target = resolvePath(path, shownName(path));
    // Checked before the lock file is made, so that a refused run leaves none
    // behind; removing a lock file once made would not be safe, since another
    // run may be waiting on it while a third makes a new one, and the two would
    // each hold a lock of their own.
    checkCanBeReplaced(path, target);
    session.lockDescriptor_ = lockBeside(target, shownName(path), lockWaitSeconds);
    removeLeftoverTemporaries(target);
    lookAgain(path, &target);
    ReplacementPlan plan{-1, attributesOfANewFile(), 0};
    OpenedFile file;
    if (target.exists) {
        file = openResolvedFile(std::move(target), shownName(path));
        target = std::move(file.where);
        const struct stat &status = file.status;
        plan = {file.descriptor.get(),
                {static_cast<mode_t>(status.st_mode & 07777), true, status.st_uid, status.st_gid},
                0};
        session.loaded_ = engineStateFromJson(readWholeOpenedFile(file, shownName(path)), path);
    }
    // Room for the largest state this run can save, made now: after Apply,
    // only the content is left to write.
    plan.largestContent = largestSaveOf(session.loaded_, runEngine, path);
    session.save_.emplace(PreparedReplacement::prepare(target, plan, shownName(path)));
    return session;
}

StateFileSession::StateFileSession(StateFileSession &&other) noexcept
    : shownPath_(std::move(other.shownPath_)),
      lockDescriptor_(std::exchange(other.lockDescriptor_, -1)), save_(std::move(other.save_)),
      loaded_(std::move(other.loaded_)) {
    other.save_.reset();
}

StateFileSession::~StateFileSession() {
    save_.reset(); // the temporary goes before the lock
    if (lockDescriptor_ >= 0) {
        close(lockDescriptor_);
    }
}

bool StateFileSession::save(const PropertyStore &values, std::string *failure) {
    WriteOutcome outcome;
    if (!save_) {
        outcome.failure = "not saved: saved once already";
    } else {
        try {
            outcome = save_->commit(engineStateToJson(values));
        } catch (const std::bad_alloc &) {
            outcome.failure = "not saved: out of memory";
        }
        save_.reset();
    }
    if (!outcome.failure.empty()) {
        *failure = shownName(shownPath_) + ": " + outcome.failure;
        return false;
    }
    for (const std::string &warning : outcome.warnings) {
        printError(shownName(shownPath_) + ": saved, but " + warning);
    }
    return true;
}

} // namespace refhost
