// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The lock that serialises runs on one file: an exclusive flock on
// "TARGET.lock" beside it, kept for the whole read-modify-write. The lock file
// stays after a run: removing it could let two runs lock different files.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_FILE_LOCK_H
#define OUTPORTS_AUDIO_REFHOST_FILES_FILE_LOCK_H

#include <string>

#include "files/path_rules.h"

namespace refhost {

// The locked descriptor; closing it releases the lock. Waits up to
// waitSeconds for another run. A lock file made here gets the mode of a new
// state file (attributesOfANewFile). Refuses, as "SHOWNNAME: reason", a lock
// path that is a link, a folder or anything but a regular file, and a lock
// still held after the wait.
int lockBeside(const ResolvedPath &target, const std::string &shownName, int waitSeconds);

} // namespace refhost

#endif
