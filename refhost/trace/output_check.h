// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// As coreutils do: output that could not be written (a full disk, a closed
// descriptor) is an error, not silence.
#ifndef OUTPORTS_AUDIO_REFHOST_OUTPUT_CHECK_H
#define OUTPORTS_AUDIO_REFHOST_OUTPUT_CHECK_H

namespace refhost {

// Flushes and closes standard output and standard error. The first failure is
// reported on standard error while it can still be written, and the exit
// status becomes at least exitFailure; otherwise exitStatus is returned.
// Call it last: nothing may be printed afterwards.
int closeOutput(int exitStatus);

} // namespace refhost

#endif
