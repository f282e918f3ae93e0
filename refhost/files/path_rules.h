// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Where a path the user names really leads, and whether this user may
// replace the file there. Every file the tool is given (state, golden and
// option files, backends) is found the same way: one part at a time, each
// opened from the folder before it (openat, O_NOFOLLOW), so that every later
// step works on the folder's descriptor and not on a name that could change
// meanwhile. Following links itself, the tool bypasses the kernel's rule for
// links in shared folders (fs.protected_symlinks), and applies that rule here
// instead.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_PATH_RULES_H
#define OUTPORTS_AUDIO_REFHOST_FILES_PATH_RULES_H

#include <string>

#include <sys/stat.h>

#include "files/descriptor.h"

namespace refhost {

// The folder part of path ("." for a bare name) and its last part.
std::string folderOf(const std::string &path);
std::string nameOf(const std::string &path);

struct ResolvedPath {
    // The folder that holds the file (O_PATH); not valid when a folder on the
    // way does not exist.
    Descriptor folder;
    std::string name; // the file's name in folder
    // The whole path once links are followed, from the root: for messages,
    // and the names made beside the file (its lock, its temporaries).
    std::string path;
    bool exists = false;
    struct stat status {}; // of name in folder, not followed, when it exists
};

// Resolves path, following every symbolic link on it, in a folder part or
// at its end; the file itself need not exist. A link in a sticky folder that
// anyone may write is followed only when it belongs to this user or to the
// folder's owner, since anyone else may have planted it there. Refuses that,
// a path that goes on after a file that is not a folder ("s.json/."), a path
// that ends in a slash or names a folder, and a chain of more than 40 links,
// as Refusal "shownName: reason".
ResolvedPath resolvePath(const std::string &path, const std::string &shownName);

// Refuses (Refusal "shownName: reason") an existing file at target that a
// save could not replace without loss or harm: one that is no regular file;
// one with no write bit for anyone (a file its owner keeps read-only, refused
// even for root) or that this user may not write; one in a sticky folder that
// neither this user nor the folder's owner owns, where the rename would fail;
// one with more than one name, whose other names would silently keep the old
// content.
void checkReplaceable(const ResolvedPath &target, const std::string &shownName);

} // namespace refhost

#endif
