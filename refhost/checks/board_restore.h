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

// The one owner of a check's changes to the board. checkBackend makes one
// and calls snapshot() before the first check that writes and restore() after
// the last; a run cut short (a signal, say) calls restore() as well.
class BoardRestore {
  public:
    BoardRestore(const CheckRequest &request, const ReferenceLine *board);

    // Reads, in one session of its own, every value that the checks will
    // write. What cannot be read is a finding at once: a warning, or a pass
    // for a value the board holds none of yet (StatusNoCurrentValue), which
    // no write can give back.
    void snapshot();
    bool hasSnapshot() const { return snapshotTaken_; }
    // Writes back, in one session of its own, each value that snapshot()
    // read, a finding for each: a pass when the board took it, a warning when
    // it refused. Once only: later calls write nothing.
    void restore();
    // The findings and calls of both, for the report's row.
    const CheckRun &run() const { return run_; }

  private:
    CheckRun run_;
    std::vector<PropertyCall> saved_; // the reads that answered a value, in the order to write
    bool snapshotTaken_ = false;
    bool restored_ = false;
};

// The values the checks will write: those of every line they apply, on each
// engine, in the order of their first writes; the writes a board declares
// refused are left out, since they change nothing.
std::vector<FindingSubject> valuesTheChecksWrite(const CheckRun &run);

} // namespace refhost

#endif
