// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --record FILE -- COMMAND [ARG...]: a host run under the recorder
// (recorder/), as strace -o runs a program under itself. The tool checks what
// it can, then becomes the command, so that the exit status is the command's.
#ifndef OUTPORTS_AUDIO_REFHOST_RECORD_HOST_H
#define OUTPORTS_AUDIO_REFHOST_RECORD_HOST_H

#include <optional>
#include <string>
#include <vector>

namespace refhost {

// The recorder the tool preloads: the installed one, or for the tool's test
// build the build tree's (tests/refhost/harness/test_seams.cpp).
const char *recorderLibraryPath();

// Sets OUTPORTS_AUDIO_RECORD to recordPath (from the current folder), puts the recorder ahead of
// any LD_PRELOAD, and executes command (the words after "--", none when the command line had no
// "--"), searched for in PATH. Throws Refusal before anything runs when there is no command or the
// recorder cannot be used; returns only when the command could not be executed, with env(1)'s
// statuses: 127 when it was not found, 126 when it could not be run.
// beforeExec runs last, once nothing can be refused any more (the run puts
// back the signal dispositions it changed).
int runUnderRecorder(const std::string &recordPath,
                     const std::optional<std::vector<std::string>> &command, void (*beforeExec)());

} // namespace refhost

#endif
