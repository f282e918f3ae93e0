// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The first and the last thing a run does with descriptors 0 to 2: each
// holds its place from the start, and, as coreutils do, output that could
// not be written (a full disk, a closed descriptor) is an error, not
// silence.
#ifndef OUTPORTS_AUDIO_REFHOST_STANDARD_STREAMS_H
#define OUTPORTS_AUDIO_REFHOST_STANDARD_STREAMS_H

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

// Flushes and closes standard output and standard error. The first failure is
// reported on standard error while it can still be written (with the reason
// that noteOutputFailure kept, if it kept one), and the exit status becomes
// at least exitFailure; otherwise exitStatus is returned. A
// standard error that was closed at start is no failure: nothing could be
// read from it anyway. Call it last: nothing may be printed afterwards.
int closeOutput(int exitStatus, const StandardStreams &atStart);

} // namespace refhost

#endif
