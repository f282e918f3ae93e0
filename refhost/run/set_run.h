// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --set as one run, in Apply's phases: the command line refused every
// payload already; Prepare opens the engine that --engine, --state and
// --backend choose, with the trace, the interruption layer and --fail in
// front of it; each payload is written raw until a terminating signal ends
// the writes, and read back with --verify; the close saves the built-in
// engine's state file, as after Apply; the report is the trace and the
// read-back.
#ifndef OUTPORTS_AUDIO_REFHOST_SET_RUN_H
#define OUTPORTS_AUDIO_REFHOST_SET_RUN_H

#include "run/invocation.h"

namespace refhost {

// Each write of --set, in order. Exit status as --get's: 1 when one answers
// other than StatusOk or a value read back differs; 3 when the backend's
// close fails.
int runSet(const Invocation &invocation);

} // namespace refhost

#endif
