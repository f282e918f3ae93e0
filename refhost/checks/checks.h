// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The checks of --check-backend, one file each, named for what they check.
// Each opens sessions of its own, so that one check's writes do not decide
// another's, and adds its findings to the run.
#ifndef OUTPORTS_AUDIO_REFHOST_CHECKS_H
#define OUTPORTS_AUDIO_REFHOST_CHECKS_H

#include "checks/check_session.h"

namespace refhost {

// open with the argument, then close, both StatusOk.
void checkOpenClose(CheckRun *run);
// On a fresh session, the reads that Apply makes answer at their sizes.
void checkBootReads(CheckRun *run);
// Every property that Apply writes accepts the payload Apply makes, at its size.
void checkWriteAcceptance(CheckRun *run);
// What Apply wrote reads back the same, where the engine answers reads.
void checkReadBack(CheckRun *run);
// Writing engine 1 leaves what engine 0 holds alone.
void checkEngineIndependence(CheckRun *run);
// Apply of each reference line ends with StatusOk.
void checkReferenceApply(CheckRun *run);
// Payloads one byte too long are refused (warnings only).
void checkWrongSizes(CheckRun *run);

} // namespace refhost

#endif
