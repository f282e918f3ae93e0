// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Apply, with its modes --expect and --verify, as one transaction with one
// owner, in four phases:
//   1. Refuse: every input is read, bounded and checked; nothing has reached
//      an engine, and a refusal ends the run with exit status 2.
//   2. Prepare: the engine is opened (the built-in engine's state-file
//      session readies its save), and the layers that Apply's calls go
//      through are made: --fail, the interruption layer, the trace.
//   3. Apply: terminating signals are caught; Apply, --verify's reads, and
//      the engine's close, which saves its state, run to their end whatever
//      comes: a signal stops the calls, a reader that went away fails only
//      the writes.
//   4. Report: the trace or the comparison, then the result, the failures,
//      and for an interrupted run the line that names its signal.
#ifndef OUTPORTS_AUDIO_REFHOST_APPLY_RUN_H
#define OUTPORTS_AUDIO_REFHOST_APPLY_RUN_H

#include "run/invocation.h"

namespace refhost {

// Gives the exit status. Refusal is thrown by the Refuse and Prepare phases
// only, before any call reaches the engine.
int runApply(const Invocation &invocation);

} // namespace refhost

#endif
