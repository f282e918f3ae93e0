// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/path_rules.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/refusal.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

// Linux gives up on a chain of links after 40 as well.
constexpr int mostLinks = 40;
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void refuse(const std::string &shownName, const std::string &why) {
    throw Refusal(shownName + ": " + why);
}

std::deque<std::string> partsOf(const std::string &path) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            parts.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return parts;
}

std::string joined(const std::string &folder, const std::string &name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string currentFolder(const std::string &shownName) {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            refuse(shownName, std::string("no current folder: ") + std::strerror(errno));
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

Descriptor openFolder(int from, const char *name, const std::string &shown,
                      const std::string &shownName) {
    Descriptor folder(openat(from, name, folderFlags));
    if (!folder.valid()) {
        refuse(shownName, quoted(shown) + ": " + std::strerror(errno));
    }
    return folder;
}

bool sameFile(const struct stat &one, const struct stat &other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The root, reached from the current folder through "..": an emulator that
// runs the tool for another architecture may give "/" its own meaning (the
// target's system root), never "..". Where ".." cannot be searched, "/".
Descriptor openRoot(const std::string &shownName) {
    Descriptor folder(openat(AT_FDCWD, ".", folderFlags));
    for (int depth = 0; folder.valid() && depth < 4096; ++depth) {
        Descriptor up(openat(folder.get(), "..", folderFlags));
        struct stat here {};
        struct stat above {};
        if (!up.valid() || fstat(folder.get(), &here) != 0 || fstat(up.get(), &above) != 0) {
            break;
        }
        if (sameFile(here, above)) {
            return folder;
        }
        folder = std::move(up);
    }
    return openFolder(AT_FDCWD, "/", "/", shownName);
}

bool isSharedFolder(const struct stat &folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// The kernel's rule for fs.protected_symlinks.
void checkLinkMayBeFollowed(int folder, const std::string &link, const struct stat &linkStatus,
                            const std::string &shownName) {
    struct stat folderStatus {};
    if (fstat(folder, &folderStatus) != 0 || !isSharedFolder(folderStatus) ||
        linkStatus.st_uid == geteuid() || linkStatus.st_uid == folderStatus.st_uid) {
        return;
    }
    refuse(shownName, "the symbolic link " + quoted(link) +
                          " is not followed: it is in a sticky folder that anyone may write, and "
                          "belongs to neither this user nor the folder's owner");
}

// What a link holds. The size lstat reports is not trusted: a /proc link
// reports none.
std::string linkText(int folder, const std::string &name, const std::string &shownName) {
    std::vector<char> text(256);
    for (;;) {
        const ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
        if (length < 0) {
            refuse(shownName, std::strerror(errno));
        }
        if (static_cast<size_t>(length) < text.size()) {
            return std::string(text.data(), static_cast<size_t>(length));
        }
        text.resize(text.size() * 2);
    }
}

// The walk: a folder descriptor and its path as text, and the parts left.
struct Walk {
    Descriptor folder;
    std::string text;
    std::deque<std::string> rest;
    int links = 0;
};

void followLink(Walk *walk, const std::string &part, const struct stat &status,
                const std::string &shownName) {
    const std::string link = joined(walk->text, part);
    if (++walk->links > mostLinks) {
        refuse(shownName, std::strerror(ELOOP));
    }
    checkLinkMayBeFollowed(walk->folder.get(), link, status, shownName);
    const std::string text = linkText(walk->folder.get(), part, shownName);
    if (text.empty()) {
        refuse(shownName, "the symbolic link " + quoted(link) + " is empty");
    }
    // A /proc link to what has no path ("pipe:[1234]" behind /dev/stdin in a
    // pipeline, a socket) holds a text that names nothing: what it leads to
    // is what the kernel reaches through it, and that is no file.
    struct stat reached {};
    if (text[0] != '/' && text.find(":[") != std::string::npos &&
        fstatat(walk->folder.get(), part.c_str(), &reached, 0) == 0 && !S_ISREG(reached.st_mode) &&
        !S_ISDIR(reached.st_mode)) {
        refuse(shownName, S_ISFIFO(reached.st_mode) ? "a FIFO (a pipe), not a regular file"
                                                    : "not a regular file");
    }
    std::deque<std::string> inserted = partsOf(text);
    walk->rest.insert(walk->rest.begin(), inserted.begin(), inserted.end());
    if (text[0] == '/') {
        walk->folder = openRoot(shownName);
        walk->text = "/";
    }
}

// The resolved path when a folder on it is missing: the rest as written.
ResolvedPath missingFolder(Walk *walk, const std::string &part) {
    ResolvedPath resolved;
    resolved.path = joined(walk->text, part);
    for (const std::string &missing : walk->rest) {
        resolved.path = joined(resolved.path, missing);
    }
    resolved.name = nameOf(resolved.path);
    return resolved;
}

} // namespace

std::string folderOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".." is taken from the folder reached so far, so that after a followed link
// it means what the kernel makes of it.
ResolvedPath resolvePath(const std::string &path, const std::string &shownName) {
    if (path.empty()) {
        refuse(shownName, "not a regular file");
    }
    // A final slash names a folder: one is refused as such, anything else
    // (a file, nothing) is no file that path can name.
    if (path.size() > 1 && path.back() == '/') {
        ResolvedPath folder =
            resolvePath(path.substr(0, path.find_last_not_of('/') + 1), shownName);
        if (!folder.exists || !S_ISDIR(folder.status.st_mode)) {
            refuse(shownName, "not a regular file");
        }
        return folder;
    }
    const bool absolute = path[0] == '/';
    Walk walk{absolute ? openRoot(shownName) : openFolder(AT_FDCWD, ".", ".", shownName),
              absolute ? "/" : currentFolder(shownName), partsOf(path)};
    while (!walk.rest.empty()) {
        const std::string part = walk.rest.front();
        walk.rest.pop_front();
        const bool last = walk.rest.empty();
        if (part == "." || part == "..") {
            if (last) {
                refuse(shownName, "a folder, not a regular file");
            }
            if (part == "..") {
                walk.folder = openFolder(walk.folder.get(), "..", folderOf(walk.text), shownName);
                walk.text = folderOf(walk.text);
            }
            continue;
        }
        struct stat status {};
        if (fstatat(walk.folder.get(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                refuse(shownName, quoted(joined(walk.text, part)) + ": " + std::strerror(errno));
            }
            if (!last) {
                return missingFolder(&walk, part);
            }
            return {std::move(walk.folder), part, joined(walk.text, part), false, {}};
        }
        if (S_ISLNK(status.st_mode)) {
            followLink(&walk, part, status, shownName);
        } else if (last) {
            return {std::move(walk.folder), part, joined(walk.text, part), true, status};
        } else if (S_ISDIR(status.st_mode)) {
            walk.folder =
                openFolder(walk.folder.get(), part.c_str(), joined(walk.text, part), shownName);
            walk.text = joined(walk.text, part);
        } else {
            refuse(shownName, quoted(joined(walk.text, part)) +
                                  " is not a folder, and the path goes on after it");
        }
    }
    refuse(shownName, "a folder, not a regular file"); // "/", or links that lead to it
}

void checkReplaceable(const ResolvedPath &target, const std::string &shownName) {
    const struct stat &status = target.status;
    if (!S_ISREG(status.st_mode)) {
        refuse(shownName, "not a regular file");
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        faccessat(target.folder.get(), target.name.c_str(), W_OK, 0) != 0) {
        refuse(shownName, "cannot be written (read-only, or not this user's to write)");
    }
    // The root user may rename over anyone's file.
    struct stat folder {};
    if (geteuid() != 0 && status.st_uid != geteuid() && fstat(target.folder.get(), &folder) == 0 &&
        (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != geteuid()) {
        refuse(shownName, "cannot be replaced: it is another user's file in a sticky folder "
                          "that is not this user's either");
    }
    if (status.st_nlink > 1) {
        refuse(shownName, "has " + std::to_string(status.st_nlink) +
                              " hard links: saving would replace this name only, and the other "
                              "names would silently keep the old content");
    }
}

} // namespace refhost
