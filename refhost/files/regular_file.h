// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The check that every file the user names for reading shares: backends,
// option files and the state file that --show-state prints.
#ifndef OUTPORTS_AUDIO_REFHOST_REGULAR_FILE_H
#define OUTPORTS_AUDIO_REFHOST_REGULAR_FILE_H

#include <optional>
#include <string>

#include <sys/stat.h>

namespace refhost {

// Why path is not a regular file that exists ("no such file", the system's
// reason, or "not a regular file"); nothing when it is. *status gets what
// stat found, for the caller's size or identity checks.
std::optional<std::string> regularFileProblem(const std::string &path, struct stat *status);

} // namespace refhost

#endif
