// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/standard_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

#include "common/error_message.h"
#include "common/exit_status.h"
#include "trace/output_failure.h"

namespace refhost {
namespace {

// False when stream had failed before or fails now; *error is the reason:
// the one kept when it first failed, else errno, which an earlier failure
// left when nothing that fails was called between the last output and here.
bool closedCleanly(FILE *stream, int *error, int keptError = 0) {
    const bool failedBefore = ferror(stream) != 0;
    *error = failedBefore && keptError != 0 ? keptError : errno;
    if (std::fclose(stream) != 0) {
        *error = errno;
        return false;
    }
    return !failedBefore;
}

bool isClosed(int descriptor) {
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// True when descriptor is open now, on /dev/null. The lower ones are open by
// then, so open gives this one.
bool openOnNull(int descriptor) {
    const int flags = (descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY;
    return open("/dev/null", flags) == descriptor;
}

} // namespace

StandardStreams openStandardStreams() {
    StandardStreams streams;
    bool allOpen = true;
    // Lowest first: open gives the lowest free descriptor.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (!isClosed(descriptor)) {
            continue;
        }
        streams.outputClosed = streams.outputClosed || descriptor == STDOUT_FILENO;
        streams.errorClosed = streams.errorClosed || descriptor == STDERR_FILENO;
        allOpen = openOnNull(descriptor) && allOpen;
    }
    streams.open = allOpen;
    if (!allOpen) {
        std::fprintf(stderr, "%s/dev/null: %s\n", messagePrefix, std::strerror(errno));
    }
    return streams;
}

int closeOutput(int exitStatus, const StandardStreams &atStart) {
    // std::cout and std::cerr write through stdio (the default synchronised mode).
    std::cout.flush();
    noteOutputFailure();
    std::cerr.flush();
    int error = 0;
    if (!closedCleanly(stdout, &error, keptOutputFailure())) {
        // What stands in for a closed standard output refuses writes as a closed one would.
        error = atStart.outputClosed ? EBADF : error;
        std::fprintf(stderr, "%swrite error%s%s\n", messagePrefix, error != 0 ? ": " : "",
                     error != 0 ? std::strerror(error) : "");
        exitStatus = std::max(exitStatus, exitFailure);
    }
    if (!closedCleanly(stderr, &error) && !atStart.errorClosed) {
        exitStatus = std::max(exitStatus, exitFailure);
    }
    return exitStatus;
}

} // namespace refhost
