// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "regular_file.h"

#include <cerrno>
#include <cstring>

namespace refhost {

std::optional<std::string> regularFileProblem(const std::string &path, struct stat *status) {
    // stat follows links: a link to a regular file passes, and one whose target is missing gives
    // "no such file".
    if (stat(path.c_str(), status) != 0) {
        return errno == ENOENT ? "no such file" : std::strerror(errno);
    }
    if (!S_ISREG(status->st_mode)) {
        return "not a regular file";
    }
    return std::nullopt;
}

} // namespace refhost
