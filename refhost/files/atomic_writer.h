// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The file layer's one way to replace a file, in two steps that a caller
// cannot mix up, as a lock file's hold and commit:
//
//     PreparedReplacement save = PreparedReplacement::prepare(target, plan, name);
//     ... the work whose result is saved ...
//     WriteOutcome outcome = save.commit(content);
//
// prepare does everything that can fail for a reason known in advance: it
// refuses a target that a rename could not replace (a mount point, an
// append-only or immutable file or folder), makes the temporary file in the
// target's folder, reserves room for the largest content the caller may give
// (a full disk or a file-size limit shows here), and gives the temporary the
// owner, group, mode and every extended attribute of the file it replaces,
// the POSIX ACL last. Only writing the content, cutting the file to its length,
// fsync, the rename and the folder's fsync are left to commit, so that a
// failed or interrupted save leaves the target as it was. A temporary has no
// name until just before the rename where the file system allows it
// (O_TMPFILE), so a run killed before leaves nothing behind; one killed in the
// short moment it has a name leaves a file that removeLeftoverTemporaries
// recognises by its name. Dropping a prepared replacement that was not
// committed removes its temporary.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_ATOMIC_WRITER_H
#define OUTPORTS_AUDIO_REFHOST_FILES_ATOMIC_WRITER_H

#include <string>
#include <vector>

#include <sys/types.h>

#include "files/descriptor.h"
#include "files/path_rules.h"

namespace refhost {

// What the new file takes over from the one it replaces: the mode, set-id and
// sticky bits included, and, where keepOwner, its owner and group.
struct KeptAttributes {
    mode_t mode;
    bool keepOwner;
    uid_t owner;
    gid_t group;
    // A file made where none was: its mode is what the folder gives any new
    // file (makeNewFileUsable), not mode.
    bool asTheFolderGives = false;
};

// The attributes of a file made where none was: 0666 less the umask, and
// never less than 0600, so that a umask that takes the owner's own bits away
// (0277) still gives a file that the next run can read and replace. In a
// folder with a default ACL, the ACL stands in for the umask, as for any
// file made there.
KeptAttributes attributesOfANewFile();

// For a file just made with mode 0666, which the kernel gave the umask or
// the folder's default ACL: read and write for its owner where that took
// them away, every other bit (and so an ACL's mask) left as it is.
bool makeNewFileUsable(int descriptor);

struct WriteOutcome {
    std::string failure; // empty: the target holds the new content, on disk
    // What could not be kept (an owner, a group) and did not fail the write.
    std::vector<std::string> warnings;
};

// What a replacement is prepared for.
struct ReplacementPlan {
    int replaced;          // the file replaced, open for reading; -1 where none is
    KeptAttributes kept;   // from that file, or attributesOfANewFile
    size_t largestContent; // the most bytes commit may be given
};

class PreparedReplacement {
  public:
    // Prepares replacing target (resolvePath: its folder exists) as the file
    // comment says; throws Refusal "shownName: reason" with what stops it.
    static PreparedReplacement prepare(const ResolvedPath &target, const ReplacementPlan &plan,
                                       const std::string &shownName);

    PreparedReplacement(PreparedReplacement &&other) noexcept;
    PreparedReplacement &operator=(PreparedReplacement &&) = delete;
    PreparedReplacement(const PreparedReplacement &) = delete;
    PreparedReplacement &operator=(const PreparedReplacement &) = delete;
    ~PreparedReplacement(); // removes a temporary that commit did not rename

    // Writes content (at most the plan's largestContent bytes), cuts the
    // temporary to its length and renames it over the target. Nothing it
    // allocates stands between naming the temporary and renaming or removing
    // it, so a run out of memory leaves no temporary behind. Once only.
    WriteOutcome commit(const std::string &content);

  private:
    PreparedReplacement() = default;
    void removeTemporary() noexcept;

    Descriptor folder_; // open for reading: renameat, linkat and its fsync
    Descriptor temporary_;
    std::string name_;           // the target's name in folder_
    std::string temporaryName_;  // the temporary's name, its last letters chosen at naming
    std::string descriptorPath_; // "/proc/self/fd/N" of the temporary, for linkat
    bool named_ = false;
    size_t largestContent_ = 0;
    std::vector<std::string> warnings_;
};

// Refuses (Refusal "shownName: reason") a target that exists but that no
// rename can replace: a mount point of its own (a bind mount, as a container
// gets a file), an append-only or immutable file, or one in an append-only or
// immutable folder. Called before a lock file is made.
void checkRenameable(const ResolvedPath &target, const std::string &shownName);

// 0 when target's folder can take a new file for this user, else the reason
// as an errno value. Leaves nothing behind.
int folderTakesAFile(const ResolvedPath &target);

// The names of a target's temporaries start with this: ".NAME.outports-audio-",
// NAME shortened where the whole would be longer than a name may be.
std::string temporaryPrefix(const std::string &name);

// Removes what runs killed in the middle of a save left beside target: files
// whose name starts with temporaryPrefix, that are regular files and belong
// to this user. Anything else is left alone. For a caller that holds target's
// lock, so that no run is saving meanwhile.
void removeLeftoverTemporaries(const ResolvedPath &target);

} // namespace refhost

#endif
