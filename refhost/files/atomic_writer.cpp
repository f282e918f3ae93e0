// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/atomic_writer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <type_traits>

#ifdef OUTPORTS_AUDIO_HAVE_LIBATTR
#include <attr/error_context.h>
#include <attr/libattr.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "common/refusal.h"
#include "common/text_escape.h"
#include "files/file_reader.h"
#include "files/file_write.h"

namespace refhost {
namespace {

// As mkstemp fills its XXXXXX.
constexpr const char *nameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t uniquePartLength = 6;
constexpr int namingAttempts = 100;
constexpr const char *temporaryMark = ".outports-audio-";
// The longest file name Linux file systems take.
constexpr size_t longestName = 255;

[[noreturn]] void refuse(const std::string &shownName, const std::string &why) {
    throw Refusal(shownName + ": " + why);
}

// Fills the last letters of name in place: naming allocates nothing. Need not
// be unpredictable: the names are made with O_EXCL or linkat, which refuse
// one that exists, and the caller tries the next.
void chooseUniquePart(std::string *name) {
    static uint64_t state =
        static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(getpid()) << 16);
    const size_t letters = std::strlen(nameLetters);
    for (size_t i = name->size() - uniquePartLength; i < name->size(); ++i) {
        state = state * 6364136223846793005U + 1442695040888963407U;
        (*name)[i] = nameLetters[(state >> 33) % letters];
    }
}

bool unnamedFilesUnsupported(int error) {
    // EISDIR: a kernel older than O_TMPFILE takes it for O_DIRECTORY.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A temporary file in folder, readable and writable by this user only until
// its mode is set: unnamed where the file system allows it, else named
// *temporaryName (whose last letters are chosen here). -1 with errno set.
int createTemporary(int folder, std::string *temporaryName, bool *named, mode_t mode = 0600) {
#ifdef O_TMPFILE
    const int unnamed = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0 || !unnamedFilesUnsupported(errno)) {
        return unnamed;
    }
#endif
    for (int attempt = 0; attempt < namingAttempts; ++attempt) {
        chooseUniquePart(temporaryName);
        const int descriptor = openat(folder, temporaryName->c_str(),
                                      O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            *named = descriptor >= 0;
            return descriptor;
        }
    }
    return -1;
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

std::vector<char> attributeValue(int descriptor, const char *name) {
    for (;;) {
        const ssize_t size = fgetxattr(descriptor, name, nullptr, 0);
        if (size < 0) {
            return {};
        }
        std::vector<char> value(static_cast<size_t>(size) + 1);
        const ssize_t got = fgetxattr(descriptor, name, value.data(), value.size());
        if (got >= 0 && static_cast<size_t>(got) < value.size()) {
            value.resize(static_cast<size_t>(got));
            value.push_back('\1'); // an attribute that exists differs from one that does not
            return value;
        }
        if (got < 0 && errno != ERANGE) {
            return {};
        }
    }
}

#ifdef OUTPORTS_AUDIO_HAVE_LIBATTR

// One pass of libattr's copy, and what it did: the attributes it took up and
// the error of the first that it could not set.
struct AttributeCopy {
    int from;
    int to;
    bool permissions; // the pass of the ACLs, which the mode's pass leaves out
    std::vector<std::string> taken;
    int error = 0;
};

// What libattr hands back to the callbacks: its context first, so that a
// pointer to the one is a pointer to the whole.
struct CopyContext {
    error_context context;
    AttributeCopy *copy;
};
static_assert(std::is_standard_layout<CopyContext>::value, "the context must come first");

AttributeCopy &copyOf(error_context *context) {
    return *reinterpret_cast<CopyContext *>(context)->copy;
}

// Everything but what the system's xattr.conf says to skip; the ACLs (the
// "permissions" of that file) in a pass of their own, after the mode. An
// attribute that the temporary has already (a security label the system gave
// it) is left as it is.
int takesAttribute(const char *name, error_context *context) {
    AttributeCopy &copy = copyOf(context);
    const bool permission = attr_copy_action(name, context) == ATTR_ACTION_PERMISSIONS;
    const bool wanted =
        copy.permissions ? permission : attr_copy_check_permissions(name, context) != 0;
    if (!wanted || attributeValue(copy.from, name) == attributeValue(copy.to, name)) {
        return 0;
    }
    copy.taken.emplace_back(name);
    return 1;
}

void noteError(error_context *context, const char * /*format*/, ...) {
    AttributeCopy &copy = copyOf(context);
    if (copy.error == 0) {
        copy.error = errno;
    }
}

const char *asItIs(error_context * /*context*/, const char *name) {
    return name;
}

void nothingToFree(error_context * /*context*/, const char * /*name*/) {}

// libattr says that an attribute failed, not always which: each one taken is
// checked on the temporary, and the first that is not there as it was named.
void copyAttributes(int from, int to, bool permissions, const std::string &shownName) {
    AttributeCopy copy{from, to, permissions, {}, 0};
    CopyContext context{{noteError, asItIs, nothingToFree}, &copy};
    if (attr_copy_fd("", from, "", to, takesAttribute, &context.context) == 0) {
        return;
    }
    for (const std::string &name : copy.taken) {
        if (attributeValue(from, name.c_str()) != attributeValue(to, name.c_str())) {
            refuse(shownName, "its extended attribute " + quoted(name) +
                                  " cannot be kept on the new file: " +
                                  std::strerror(copy.error != 0 ? copy.error : ENOTSUP));
        }
    }
    if (copy.error != 0 && copy.error != ENOTSUP) {
        refuse(shownName,
               std::string("its extended attributes cannot be read: ") + std::strerror(copy.error));
    }
}

#else

// Without libattr (a firmware build that has none): the C library's own
// calls, over every name the file lists. The ACLs are the system attributes
// that hold permissions.
bool isAcl(const char *name) {
    return std::strncmp(name, "system.posix_acl_", std::strlen("system.posix_acl_")) == 0 ||
           std::strcmp(name, "system.nfs4_acl") == 0;
}

std::vector<char> attributeNames(int descriptor, const std::string &shownName) {
    for (;;) {
        const ssize_t size = flistxattr(descriptor, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) {
                return {};
            }
            refuse(shownName,
                   std::string("its extended attributes cannot be read: ") + std::strerror(errno));
        }
        std::vector<char> names(static_cast<size_t>(size));
        const ssize_t got = flistxattr(descriptor, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            return names;
        }
    }
}

void copyAttributes(int from, int to, bool permissions, const std::string &shownName) {
    const std::vector<char> names = attributeNames(from, shownName);
    for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char *name = &names[at];
        std::vector<char> value = attributeValue(from, name);
        if (isAcl(name) != permissions || value.empty() || value == attributeValue(to, name)) {
            continue;
        }
        value.pop_back(); // the mark of an attribute that exists
        if (fsetxattr(to, name, value.data(), value.size(), 0) != 0) {
            refuse(shownName, "its extended attribute " + quoted(name) +
                                  " cannot be kept on the new file: " + std::strerror(errno));
        }
    }
}

#endif

std::string reserveProblem(int error) {
    if (error == EFBIG) {
        return std::string(std::strerror(error)) + " (over the file-size limit, ulimit -f)";
    }
    return std::strerror(error);
}

// The mount ID that statx gives, where the kernel has one (5.8 and later).
// The system call itself, as C libraries differ in how far their struct
// statx goes; the member's place is the kernel's.
bool mountId(int folder, const char *name, int flags, uint64_t *id) {
#ifdef SYS_statx
    constexpr unsigned statxMountId = 0x1000U;
    constexpr size_t mountIdOffset = 0x90;
    alignas(8) unsigned char buffer[256] = {};
    if (syscall(SYS_statx, folder, name, flags, statxMountId, buffer) != 0) {
        return false;
    }
    uint32_t mask = 0;
    std::memcpy(&mask, buffer, sizeof mask);
    std::memcpy(id, buffer + mountIdOffset, sizeof *id);
    return (mask & statxMountId) != 0;
#else
    (void)folder, (void)name, (void)flags, (void)id;
    return false;
#endif
}

// A file mounted on its own has a mount ID of its own; without mount IDs, a
// device number that differs from its folder's tells a mount from another
// file system (a bind mount from the same one keeps the number).
bool isMountPoint(const ResolvedPath &target) {
    uint64_t file = 0;
    uint64_t folder = 0;
    if (mountId(target.folder.get(), target.name.c_str(), AT_SYMLINK_NOFOLLOW, &file) &&
        mountId(target.folder.get(), "", AT_EMPTY_PATH, &folder)) {
        return file != folder;
    }
    struct stat status {};
    return fstat(target.folder.get(), &status) == 0 && status.st_dev != target.status.st_dev;
}

// What chattr set on the file at descriptor that stops a rename: "" for none.
// ENOTTY and its kin: a file system without such flags.
std::string flagProblem(int descriptor, const std::string &shownName, const std::string &what) {
    int flags = 0;
    if (ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0) {
        const int error = errno;
        if (error == ENOTTY || error == ENOTSUP || error == EINVAL || error == ENOSYS) {
            return "";
        }
        refuse(shownName, "cannot read the flags of " + what + ": " + std::strerror(error));
    }
    if ((flags & FS_IMMUTABLE_FL) != 0) {
        return what + " is immutable (chattr +i)";
    }
    return (flags & FS_APPEND_FL) != 0 ? what + " is append-only (chattr +a)" : "";
}

Descriptor openFolderForReading(const ResolvedPath &target) {
    return Descriptor(openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void refuseFlags(int descriptor, const std::string &shownName, const std::string &what) {
    const std::string problem = flagProblem(descriptor, shownName, what);
    if (!problem.empty()) {
        refuse(shownName, problem + ": no new file can be renamed over it");
    }
}

bool isTemporaryName(const std::string &name, const std::string &prefix) {
    return name.size() == prefix.size() + uniquePartLength &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of(nameLetters, prefix.size()) == std::string::npos;
}

// Links an unnamed temporary to a fresh name that rename then moves over the
// target (linkat cannot replace a file). Through /proc, since linking a
// descriptor itself (AT_EMPTY_PATH) takes a privilege; without /proc, that is
// what is left.
int nameTemporary(int folder, int temporary, const std::string &descriptorPath,
                  std::string *temporaryName) {
    for (int attempt = 0; attempt < namingAttempts; ++attempt) {
        chooseUniquePart(temporaryName);
        int linked = linkat(AT_FDCWD, descriptorPath.c_str(), folder, temporaryName->c_str(),
                            AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) {
            linked = linkat(temporary, "", folder, temporaryName->c_str(), AT_EMPTY_PATH);
        }
        if (linked == 0 || errno != EEXIST) {
            return linked == 0 ? 0 : errno;
        }
    }
    return EEXIST;
}

} // namespace

KeptAttributes attributesOfANewFile() {
    const mode_t mask = umask(0);
    umask(mask);
    return {static_cast<mode_t>((0666 & ~mask) | 0600), false, 0, 0, true};
}

bool makeNewFileUsable(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return false;
    }
    const mode_t mode = status.st_mode & 07777;
    return (mode & 0600) == 0600 || fchmod(descriptor, mode | 0600) == 0;
}

std::string temporaryPrefix(const std::string &name) {
    const size_t room = longestName - 1 - std::strlen(temporaryMark) - uniquePartLength;
    return "." + name.substr(0, room) + temporaryMark;
}

void checkRenameable(const ResolvedPath &target, const std::string &shownName) {
    const Descriptor folder = openFolderForReading(target);
    if (folder.valid()) {
        refuseFlags(folder.get(), shownName, "its folder " + quoted(folderOf(target.path)));
    }
    if (!target.exists) {
        return;
    }
    if (isMountPoint(target)) {
        refuse(shownName, "a mount point (a file mounted on its own, as a container is given "
                          "one): no new file can be renamed over it");
    }
    const Descriptor file(openat(target.folder.get(), target.name.c_str(),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (file.valid()) {
        refuseFlags(file.get(), shownName, "the file");
    }
}

PreparedReplacement PreparedReplacement::prepare(const ResolvedPath &target,
                                                 const ReplacementPlan &plan,
                                                 const std::string &shownName) {
    checkRenameable(target, shownName);
    PreparedReplacement prepared;
    prepared.name_ = target.name;
    prepared.temporaryName_ = temporaryPrefix(target.name) + std::string(uniquePartLength, 'X');
    prepared.largestContent_ = plan.largestContent;
    prepared.folder_ = openFolderForReading(target);
    if (!prepared.folder_.valid()) {
        refuse(shownName, "its folder " + quoted(folderOf(target.path)) +
                              " cannot be opened to sync it: " + std::strerror(errno));
    }
    // A new file is made as any file there is, so that a folder's default ACL
    // gives it what it gives the others; a replacement takes its mode below.
    prepared.temporary_.reset(createTemporary(prepared.folder_.get(), &prepared.temporaryName_,
                                              &prepared.named_,
                                              plan.kept.asTheFolderGives ? 0666 : 0600));
    if (!prepared.temporary_.valid()) {
        refuse(shownName, "folder " + quoted(folderOf(target.path)) +
                              " cannot take a new file: " + std::strerror(errno));
    }
    prepared.descriptorPath_ = "/proc/self/fd/" + std::to_string(prepared.temporary_.get());
    const int reserved = plan.largestContent == 0
                             ? 0
                             : posix_fallocate(prepared.temporary_.get(), 0,
                                               static_cast<off_t>(plan.largestContent));
    if (reserved != 0) {
        refuse(shownName, "no room for its save of up to " + std::to_string(plan.largestContent) +
                              " bytes: " + reserveProblem(reserved));
    }
    // The mode after the owner, since a change of owner clears the set-id
    // bits; the ACL after the mode, since a mode rewrites the ACL's mask.
    keepOwner(prepared.temporary_.get(), plan.kept, &prepared.warnings_);
    if (plan.kept.asTheFolderGives ? !makeNewFileUsable(prepared.temporary_.get())
                                   : fchmod(prepared.temporary_.get(), plan.kept.mode) != 0) {
        refuse(shownName, std::string("its mode cannot be kept: ") + std::strerror(errno));
    }
    if (plan.replaced >= 0) {
        copyAttributes(plan.replaced, prepared.temporary_.get(), false, shownName);
        copyAttributes(plan.replaced, prepared.temporary_.get(), true, shownName);
    }
    return prepared;
}

PreparedReplacement::PreparedReplacement(PreparedReplacement &&other) noexcept
    : folder_(std::move(other.folder_)), temporary_(std::move(other.temporary_)),
      name_(std::move(other.name_)), temporaryName_(std::move(other.temporaryName_)),
      descriptorPath_(std::move(other.descriptorPath_)), named_(std::exchange(other.named_, false)),
      largestContent_(other.largestContent_), warnings_(std::move(other.warnings_)) {}

PreparedReplacement::~PreparedReplacement() {
    removeTemporary();
}

void PreparedReplacement::removeTemporary() noexcept {
    temporary_.reset();
    if (named_) {
        unlinkat(folder_.get(), temporaryName_.c_str(), 0);
        named_ = false;
    }
}

WriteOutcome PreparedReplacement::commit(const std::string &content) {
    WriteOutcome outcome{"", warnings_};
    int error = 0;
    if (content.size() > largestContent_) {
        error = EFBIG; // more than was prepared for: the caller's fault, not the disk's
    } else if (!writeAll(temporary_.get(), content.data(), content.size()) ||
               ftruncate(temporary_.get(), static_cast<off_t>(content.size())) != 0 ||
               fsync(temporary_.get()) != 0) {
        error = errno;
    } else if (!named_) {
        error = nameTemporary(folder_.get(), temporary_.get(), descriptorPath_, &temporaryName_);
        named_ = error == 0;
    }
    if (error == 0 &&
        renameat(folder_.get(), temporaryName_.c_str(), folder_.get(), name_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        removeTemporary();
        outcome.failure = std::string("not saved: ") + std::strerror(error);
        return outcome;
    }
    named_ = false;
    temporary_.reset();
    if (fsync(folder_.get()) != 0) {
        outcome.failure =
            std::string("saved, but its folder could not be synced: ") + std::strerror(errno);
    }
    return outcome;
}

int folderTakesAFile(const ResolvedPath &target) {
    if (!target.folder.valid()) {
        return ENOENT;
    }
    std::string name = temporaryPrefix(target.name) + std::string(uniquePartLength, 'X');
    bool named = false;
    const Descriptor temporary(createTemporary(target.folder.get(), &name, &named));
    const int error = temporary.valid() ? 0 : errno;
    if (named) {
        unlinkat(target.folder.get(), name.c_str(), 0);
    }
    return error;
}

void removeLeftoverTemporaries(const ResolvedPath &target) {
    const std::string prefix = temporaryPrefix(target.name);
    Descriptor folder = openFolderForReading(target);
    DIR *entries = folder.valid() ? fdopendir(folder.get()) : nullptr;
    if (entries == nullptr) {
        return;
    }
    folder.release(); // closedir closes it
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
