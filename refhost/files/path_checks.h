// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Where a path the user names really leads, and whether this user may
// replace the file there. The tool resolves links itself, so that the file
// it checks is the one it replaces; in doing so it bypasses the kernel's own
// rule for links in shared folders (fs.protected_symlinks), and applies that
// rule here instead.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_PATH_CHECKS_H
#define OUTPORTS_AUDIO_REFHOST_FILES_PATH_CHECKS_H

#include <string>

#include <sys/stat.h>

namespace refhost {

// The folder part of path ("." for a bare name) and its last part.
std::string folderOf(const std::string &path);
std::string nameOf(const std::string &path);

// The path that path leads to once every symbolic link on it, in a folder
// part or at its end, is followed; the file itself need not exist. A link in
// a sticky folder that anyone may write is followed only when it belongs to
// this user or to the folder's owner, since anyone else may have planted it
// there. Refuses that, a path ending in a slash and a chain of more than 40
// links, as Refusal "shownName: reason".
std::string followLinks(const std::string &path, const std::string &shownName);

// Refuses (Refusal "shownName: reason") an existing file at target, found
// as status, that a save could not replace without loss or harm: one that is
// no regular file; one with no write bit for anyone (a file its owner keeps
// read-only, refused even for root) or that this user may not write; one in
// a sticky folder that neither this user nor the folder's owner owns, where
// the rename would fail; one with more than one name, whose other names would
// silently keep the old content.
void checkReplaceable(const std::string &target, const struct stat &status,
                      const std::string &shownName);

} // namespace refhost

#endif
