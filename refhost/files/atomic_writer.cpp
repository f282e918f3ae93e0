// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/atomic_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_reader.h"
#include "files/file_write.h"
#include "files/path_checks.h"

namespace refhost {
namespace {

// As mkstemp fills its XXXXXX.
constexpr const char *nameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t uniquePartLength = 6;
constexpr int namingAttempts = 100;

struct Temporary {
    int descriptor = -1;
    std::string name; // empty while the file has none (O_TMPFILE)
};

// 0 or the errno value of the step that failed, with the descriptor closed and
// any name removed, so that a failure leaves nothing behind.
int dropTemporary(Temporary *temporary, int error) {
    if (temporary->descriptor >= 0) {
        close(temporary->descriptor);
        temporary->descriptor = -1;
    }
    if (!temporary->name.empty()) {
        unlink(temporary->name.c_str());
        temporary->name.clear();
    }
    return error;
}

bool unnamedFilesUnsupported(int error) {
    // EISDIR: a kernel older than O_TMPFILE takes it for O_DIRECTORY.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// 0 with a temporary file in target's folder, readable and writable by this
// user only until the caller sets its mode; else the errno value.
int createTemporary(const std::string &target, Temporary *temporary) {
#ifdef O_TMPFILE
    temporary->descriptor =
        ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (temporary->descriptor >= 0) {
        return 0;
    }
    if (!unnamedFilesUnsupported(errno)) {
        return errno;
    }
#endif
    std::string name = temporaryPrefix(target) + std::string(uniquePartLength, 'X');
    temporary->descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (temporary->descriptor < 0) {
        return errno;
    }
    temporary->name = name;
    return 0;
}

// Need not be unpredictable: linkat refuses a name that exists, and the caller
// tries the next one.
std::string uniqueName(const std::string &prefix) {
    static uint64_t state =
        static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(getpid()) << 16);
    std::string name = prefix;
    for (size_t i = 0; i < uniquePartLength; ++i) {
        state = state * 6364136223846793005U + 1442695040888963407U;
        name += nameLetters[(state >> 33) % std::strlen(nameLetters)];
    }
    return name;
}

// Gives an unnamed temporary its name, as late as possible: linkat cannot
// replace an existing file, so it links to a fresh name that rename then
// moves over the target. Through /proc, since linking a descriptor itself
// (AT_EMPTY_PATH) takes a privilege; without /proc, that is what is left.
int nameTemporary(const std::string &target, Temporary *temporary) {
    if (!temporary->name.empty()) {
        return 0;
    }
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(temporary->descriptor);
    for (int attempt = 0; attempt < namingAttempts; ++attempt) {
        const std::string name = uniqueName(temporaryPrefix(target));
        int linked =
            linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            linked = linkat(temporary->descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
        if (linked == 0) {
            temporary->name = name;
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// An owner is this process's to give only as root, and a group only to a
// member of it. Where it may not, the new file belongs to this user and group,
// as any file the user makes, and nothing is said; that is no failure of the
// save. Any other failure is told, but the content is saved all the same.
void keepOwner(int descriptor, const KeptAttributes &kept, std::vector<std::string> *warnings) {
    if (!kept.keepOwner || fchown(descriptor, kept.owner, kept.group) == 0) {
        return;
    }
    int error = errno;
    if (error == EPERM) {
        if (fchown(descriptor, static_cast<uid_t>(-1), kept.group) == 0 || errno == EPERM) {
            return;
        }
        error = errno;
    }
    warnings->push_back(std::string("its owner and group could not be kept: ") +
                        std::strerror(error));
}

// The mode is set after the owner, since a change of owner clears the set-id
// bits.
int writeTemporary(const std::string &target, Temporary *temporary, const std::string &content,
                   const KeptAttributes &kept, std::vector<std::string> *warnings) {
    keepOwner(temporary->descriptor, kept, warnings);
    if (fchmod(temporary->descriptor, kept.mode) != 0 ||
        !writeAll(temporary->descriptor, content.data(), content.size()) ||
        fsync(temporary->descriptor) != 0) {
        return dropTemporary(temporary, errno);
    }
    if (const int error = nameTemporary(target, temporary)) {
        return dropTemporary(temporary, error);
    }
    const int closed = close(temporary->descriptor);
    temporary->descriptor = -1;
    return closed == 0 ? 0 : dropTemporary(temporary, errno);
}

int syncFolder(const std::string &folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    const int error = fsync(descriptor) == 0 ? 0 : errno;
    close(descriptor);
    return error;
}

bool isTemporaryName(const std::string &name, const std::string &prefix) {
    return name.size() == prefix.size() + uniquePartLength &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of(nameLetters, prefix.size()) == std::string::npos;
}

} // namespace

KeptAttributes attributesOfANewFile() {
    const mode_t mask = umask(0);
    umask(mask);
    return {static_cast<mode_t>(0666 & ~mask), false, 0, 0};
}

std::string temporaryPrefix(const std::string &target) {
    const std::string folder = folderOf(target);
    return (folder == "/" ? "/" : folder + "/") + "." + nameOf(target) + ".outports-audio-";
}

WriteOutcome replaceFile(const std::string &target, const std::string &content,
                         const KeptAttributes &kept) {
    WriteOutcome outcome;
    const std::string notSaved = "not saved: ";
    if (content.size() > largestFile) {
        outcome.failure = notSaved + std::to_string(content.size()) +
                          " bytes, more than this tool reads back (" + std::to_string(largestFile) +
                          ")";
        return outcome;
    }
    Temporary temporary;
    int error = createTemporary(target, &temporary);
    if (error == 0) {
        error = writeTemporary(target, &temporary, content, kept, &outcome.warnings);
    }
    if (error == 0 && std::rename(temporary.name.c_str(), target.c_str()) != 0) {
        error = dropTemporary(&temporary, errno);
    }
    if (error != 0) {
        outcome.failure = notSaved + std::strerror(error);
    } else if ((error = syncFolder(folderOf(target))) != 0) {
        outcome.failure =
            std::string("saved, but its folder could not be synced: ") + std::strerror(error);
    }
    return outcome;
}

int folderTakesAFile(const std::string &target) {
    Temporary temporary;
    const int error = createTemporary(target, &temporary);
    dropTemporary(&temporary, 0);
    return error;
}

void removeLeftoverTemporaries(const std::string &target) {
    const std::string folder = folderOf(target);
    const std::string prefix = nameOf(temporaryPrefix(target));
    DIR *entries = opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    const int folderDescriptor = dirfd(entries);
    while (const dirent *entry = readdir(entries)) {
        struct stat status {};
        if (isTemporaryName(entry->d_name, prefix) &&
            fstatat(folderDescriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
            unlinkat(folderDescriptor, entry->d_name, 0);
        }
    }
    closedir(entries);
}

} // namespace refhost
