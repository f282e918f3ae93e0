// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Leaving the board as it was: before its first write, --check-backend reads
// every value that its checks will write (found by rehearsing their lines on
// the built-in engine), and at the end writes back each one it could read
// and the board took a write of. What it could not read, or could not write
// back, stays as the checks left it, and the restore's findings name each
// such value.
#ifndef OUTPORTS_AUDIO_REFHOST_BOARD_RESTORE_H
#define OUTPORTS_AUDIO_REFHOST_BOARD_RESTORE_H

#include <vector>

#include "checks/check_session.h"

namespace refhost {

// The one owner of a check's changes to the board. checkBackend makes one,
// calls snapshot() before the first check that writes, hands it the calls of
// each check, and calls restore() after the last; a run cut short (a signal,
// say) calls restore() as well.
class BoardRestore {
  public:
    BoardRestore(const CheckRequest &request, const ReferenceLine *board);

    // Reads, in one session of its own, every value that the checks will
    // write.
    void snapshot();
    bool hasSnapshot() const { return snapshotTaken_; }
    // The calls of one check: the values whose writes the board took are
    // the ones to give back.
    void noteCalls(const std::vector<PropertyCall> &calls);
    // Writes back, in one session of its own, each value that the board took
    // a write of and that snapshot() read, with one finding per value: a
    // pass when it is restored or was never changed, a warning when its read
    // before the check or its write-back failed, and a pass for a value the
    // board held none of (StatusNoCurrentValue), which no write can give back.
    // Once only: later calls write nothing.
    void restore();
    // The findings and calls of both, for the report's row.
    const CheckRun &run() const { return run_; }

  private:
    // A value the checks write, as the board answered its read before them.
    struct SavedValue {
        FindingSubject value;
        PropertyCall read;
        const RefusedProperty *refusedRead; // declared refused: not read
        bool changed = false;               // the board took a write of it
    };
    void restoreValue(const OutportsAudioPropertyAccess &engine, const SavedValue &saved);

    CheckRun run_;
    std::vector<SavedValue> saved_; // in the order to write
    bool snapshotTaken_ = false;
    bool restored_ = false;
};

// The values the checks will write: those of every line they apply, on each
// engine, in the order of their first writes.
std::vector<FindingSubject> valuesTheChecksWrite(const CheckRun &run);

} // namespace refhost

#endif
