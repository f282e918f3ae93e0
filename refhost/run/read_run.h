// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --get and --dump as one run, in Apply's phases: the command line was
// refused already; Prepare opens the engine read-only, with --fail and the
// interruption layer in front of it; the reads are printed as they are
// answered until a terminating signal ends them; the engine is closed; the
// report is a failed close and, for an interrupted run, the line that names
// its signal.
#ifndef OUTPORTS_AUDIO_REFHOST_READ_RUN_H
#define OUTPORTS_AUDIO_REFHOST_READ_RUN_H

#include "run/invocation.h"

namespace refhost {

// Each read of --get, in order. Exit status 1 when one answers other than
// StatusOk; 3, as after Apply, when the backend's close fails.
int runGet(const Invocation &invocation);
// Every property of the catalogue, every index of an indexed one. An answer
// other than StatusOk is shown and is no failure.
int runDump(const Invocation &invocation);

} // namespace refhost

#endif
