// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/output_failure.h"

#include <cerrno>
#include <cstdio>

namespace refhost {
namespace {

// The errno of standard output's first failed write, or 0.
int firstOutputError = 0;

} // namespace

void noteOutputFailure() noexcept {
    if (firstOutputError == 0 && ferror(stdout) != 0) {
        firstOutputError = errno != 0 ? errno : EIO;
    }
}

int keptOutputFailure() noexcept {
    return firstOutputError;
}

} // namespace refhost
