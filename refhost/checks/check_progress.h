// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// How far --check-backend has got: the check that runs and the totals of the
// rows reported so far, kept in lock-free atomics, so that the run's handler
// of a crash inside the backend (run/run_signals.h) and its watchdog can name
// them beside the call in flight.
#ifndef OUTPORTS_AUDIO_REFHOST_CHECK_PROGRESS_H
#define OUTPORTS_AUDIO_REFHOST_CHECK_PROGRESS_H

#include <cstddef>
#include <cstdint>

namespace refhost {

struct CheckProgress {
    const char *check;  // null when no check runs
    uint32_t totals[4]; // by Verdict: passed, failed, warnings, skipped
};

CheckProgress checkProgress() noexcept;

// name lives as long as the process (the check table's); null: the checks are over.
void noteCheckRunning(const char *name) noexcept;
void noteCheckTotals(const size_t *totals) noexcept;

} // namespace refhost

#endif
