// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Leaving the board as it was: before its first write, --check-backend reads
// every value that its checks will write (found by rehearsing their lines on
// the built-in engine), and at the end writes back each one it could read.
// What it could not read, or could not write back, stays as the checks left
// it, and the restore's findings name each such value.
#ifndef OUTPORTS_AUDIO_REFHOST_BOARD_RESTORE_H
#define OUTPORTS_AUDIO_REFHOST_BOARD_RESTORE_H

#include <vector>

#include "checks/check_session.h"

namespace refhost {

struct BoardSnapshot {
    std::vector<PropertyCall> saved; // the reads that answered a value, in the order to write
    bool restored = false;           // restoreBoard ran: a second call writes nothing
};

// The values the checks will write: those of every line they apply, on each
// engine, in the order of their first writes; the writes a board declares
// refused are left out, since they change nothing.
std::vector<FindingSubject> valuesTheChecksWrite(const CheckRun &run);

// Reads each value in one session of its own. What cannot be read is a
// finding of run at once: a warning, or a pass for a value the board holds
// none of yet (StatusNoCurrentValue), which no write can give back.
BoardSnapshot snapshotBoard(const std::vector<FindingSubject> &values, CheckRun *run);

// Writes each saved value back in one session of its own, a finding of run
// for each: a pass when the board took it, a warning when it refused. The one
// function that ends a check's changes to the board, also for a run that is
// cut short; it restores once.
void restoreBoard(BoardSnapshot *snapshot, CheckRun *run);

} // namespace refhost

#endif
