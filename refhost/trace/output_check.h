// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// As coreutils do: output that could not be written (a full disk, a closed
// descriptor) is an error, not silence.
#ifndef OUTPORTS_AUDIO_REFHOST_OUTPUT_CHECK_H
#define OUTPORTS_AUDIO_REFHOST_OUTPUT_CHECK_H

namespace refhost {

// What the run found of descriptors 0 to 2 when it started.
struct StandardStreams {
    bool open = false; // all three are open now
    bool outputClosed = false;
    bool errorClosed = false;
};

// Opens each of descriptors 0 to 2 that is closed on /dev/null, so that the
// next file the tool or a backend opens cannot take its place: a state file
// must not receive the trace. Each is opened in the mode opposite to its use
// (standard input for writing, the outputs for reading), so that using it
// still fails as on a closed descriptor. Call it first of all; on failure
// (no /dev/null) open is false and the run must end.
StandardStreams openStandardStreams();

// Keeps the reason of standard output's first failed write, for closeOutput:
// with SIGPIPE and SIGXFSZ ignored, a reader that went away (EPIPE) or a
// file-size limit (EFBIG) fails the write that meets it, the run goes on to
// its end, and the reason is the one of that write, whatever the run did
// after it. Call it right after a flush of standard output, before anything
// else can change errno.
void noteOutputFailure() noexcept;

// Flushes and closes standard output and standard error. The first failure is
// reported on standard error while it can still be written (with the reason
// that noteOutputFailure kept, if it kept one), and the exit status becomes
// at least exitFailure; otherwise exitStatus is returned. A
// standard error that was closed at start is no failure: nothing could be
// read from it anyway. Call it last: nothing may be printed afterwards.
int closeOutput(int exitStatus, const StandardStreams &atStart);

} // namespace refhost

#endif
