// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/path_checks.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

#include <unistd.h>

#include "common/refusal.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

// Linux gives up on a chain of links after 40 as well.
constexpr int mostLinks = 40;

[[noreturn]] void refuse(const std::string &shownName, const std::string &why) {
    throw Refusal(shownName + ": " + why);
}

// Drops empty parts but keeps "." and "..": "/a//b/" gives "a" and "b". The leading slash is lost
// as well, so followLinks looks at the first character itself.
std::deque<std::string> partsOf(const std::string &path) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        // With no slash left, find gives npos and min turns it into the size, so the last part
        // runs to the end; start then passes the size and the loop stops.
        const size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            parts.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return parts;
}

// The root already ends in its slash; adding another would give "//name".
std::string joined(const std::string &folder, const std::string &name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Doubles the buffer for as long as getcwd says the path does not fit; any other error is refused.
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

// Both bits are needed: a folder of mode 1777 counts, one of 0777 or 1770 does not.
bool isSharedFolder(const struct stat &folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// The kernel's rule for fs.protected_symlinks.
void checkLinkMayBeFollowed(const std::string &folder, const std::string &link,
                            const struct stat &linkStatus, const std::string &shownName) {
    struct stat folderStatus {};
    if (lstat(folder.c_str(), &folderStatus) != 0 || !isSharedFolder(folderStatus) ||
        linkStatus.st_uid == geteuid() || linkStatus.st_uid == folderStatus.st_uid) {
        return;
    }
    refuse(shownName, "the symbolic link " + quoted(link) +
                          " is not followed: it is in a sticky folder that anyone may write, and "
                          "belongs to neither this user nor the folder's owner");
}

std::string linkText(const std::string &link, const struct stat &status,
                     const std::string &shownName) {
    std::vector<char> text(static_cast<size_t>(status.st_size) + 2);
    const ssize_t length = readlink(link.c_str(), text.data(), text.size() - 1);
    if (length < 0) {
        refuse(shownName, std::strerror(errno));
    }
    // readlink writes no terminating NUL, so the length must come from its result.
    return std::string(text.data(), static_cast<size_t>(length));
}

} // namespace

// "/a" and "/" both give "/", so that a ".." at the root stays there, as followLinks needs.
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

// Walks the path one part at a time from a folder without links (the root or
// the current folder), so that ".." after a followed link means what the
// kernel makes of it. From the first part that does not exist on, the rest is
// taken as written: the checks of the folder and file say what is missing.
std::string followLinks(const std::string &path, const std::string &shownName) {
    // Must be tested on the whole path: partsOf drops a final slash, and "box.json/" would then
    // pass for "box.json".
    if (path.empty() || path.back() == '/') {
        refuse(shownName, "not a regular file");
    }
    std::string resolved = path[0] == '/' ? "/" : currentFolder(shownName);
    std::deque<std::string> rest = partsOf(path);
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            // Cutting the last part gives the true parent only because resolved holds no links at
            // this point.
            resolved = folderOf(resolved);
            continue;
        }
        const std::string next = joined(resolved, part);
        struct stat status {};
        const bool found = lstat(next.c_str(), &status) == 0;
        if (!found || !S_ISLNK(status.st_mode)) {
            resolved = next;
            if (!found) {
                // A ".." among these parts stays in the result too, since there is no folder to
                // resolve it against.
                for (const std::string &missing : rest) {
                    resolved = joined(resolved, missing);
                }
                rest.clear();
            }
            continue;
        }
        // Counts over the whole walk, not for each part, so a link that leads to itself ends at
        // the 41st step.
        if (++links > mostLinks) {
            refuse(shownName, std::strerror(ELOOP));
        }
        // resolved is still the folder that holds the link here; the check needs it before an
        // absolute link text resets it.
        checkLinkMayBeFollowed(resolved, next, status, shownName);
        const std::string text = linkText(next, status, shownName);
        std::deque<std::string> inserted = partsOf(text);
        // The link's parts go before what is left of the path. For "/a/l/c" where l holds "../b",
        // rest becomes "..", "b", "c" and the walk goes from "/a" to "/", "/b" and "/b/c".
        rest.insert(rest.begin(), inserted.begin(), inserted.end());
        // A relative text goes on from the link's own folder, because resolved was never moved to
        // next.
        if (!text.empty() && text[0] == '/') {
            resolved = "/";
        }
    }
    return resolved;
}

void checkReplaceable(const std::string &target, const struct stat &status,
                      const std::string &shownName) {
    if (!S_ISREG(status.st_mode)) {
        refuse(shownName, "not a regular file");
    }
    // The mode bits are tested apart from access, which lets root write even a file of mode 0444.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
        access(target.c_str(), W_OK) != 0) {
        refuse(shownName, "cannot be written (read-only, or not this user's to write)");
    }
    // The root user may rename over anyone's file.
    struct stat folder {};
    if (geteuid() != 0 && status.st_uid != geteuid() &&
        lstat(folderOf(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
        folder.st_uid != geteuid()) {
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
