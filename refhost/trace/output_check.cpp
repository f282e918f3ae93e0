// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/output_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "common/exit_status.h"

namespace refhost {
namespace {

// False when stream had failed before or fails now; *error is the reason.
// An earlier failure left its reason in errno, since nothing that fails is
// called between the last output and here.
bool closedCleanly(FILE *stream, int *error) {
    const bool failedBefore = ferror(stream) != 0;
    *error = errno;
    if (std::fclose(stream) != 0) {
        *error = errno;
        return false;
    }
    return !failedBefore;
}

} // namespace

int closeOutput(int exitStatus) {
    // std::cout and std::cerr write through stdio (the default synchronised mode).
    std::cout.flush();
    std::cerr.flush();
    int error = 0;
    if (!closedCleanly(stdout, &error)) {
        std::fprintf(stderr, "outports-audio: write error%s%s\n", error != 0 ? ": " : "",
                     error != 0 ? std::strerror(error) : "");
        exitStatus = std::max(exitStatus, exitFailure);
    }
    if (!closedCleanly(stderr, &error)) {
        exitStatus = std::max(exitStatus, exitFailure);
    }
    return exitStatus;
}

} // namespace refhost
