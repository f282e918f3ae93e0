// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The file layer's one way to write a file: the new content goes to a
// temporary file in the target's folder, is flushed to disk, renamed over the
// target, and the folder is flushed after it, so that a failed or interrupted
// save leaves the target as it was. A temporary has no name until just before
// the rename where the file system allows it (O_TMPFILE), so a run killed
// while it writes leaves nothing behind; one killed in the short moment it has
// a name leaves a file that removeLeftoverTemporaries recognises by its name.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_ATOMIC_WRITER_H
#define OUTPORTS_AUDIO_REFHOST_FILES_ATOMIC_WRITER_H

#include <string>
#include <vector>

#include <sys/types.h>

namespace refhost {

// What the new file takes over from the one it replaces: the mode, set-id and
// sticky bits included, and, where keepOwner, its owner and group.
struct KeptAttributes {
    mode_t mode;
    bool keepOwner;
    uid_t owner;
    gid_t group;
};

// The attributes of a file made where none was: 0666 less the umask.
KeptAttributes attributesOfANewFile();

struct WriteOutcome {
    std::string failure; // empty: the target holds the new content, on disk
    // What could not be kept (an owner, a group) and did not fail the write.
    std::vector<std::string> warnings;
};

// Replaces target, a path without links (followLinks), with content. Refuses
// content over largestFile, which the tool could not read back.
WriteOutcome replaceFile(const std::string &target, const std::string &content,
                         const KeptAttributes &kept);

// 0 when target's folder can take a new file for this user, else the reason
// as an errno value. Leaves nothing behind.
int folderTakesAFile(const std::string &target);

// The names of target's temporaries start with this: ".NAME.outports-audio-".
std::string temporaryPrefix(const std::string &target);

// Removes what runs killed in the middle of a save left beside target: files
// whose name starts with temporaryPrefix, that are regular files and belong
// to this user. Anything else is left alone. For a caller that holds target's
// lock, so that no run is saving meanwhile.
void removeLeftoverTemporaries(const std::string &target);

} // namespace refhost

#endif
