// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_progress.h"

#include <atomic>

namespace refhost {
namespace {

// Holds only the pointer, not the text, so a reader gets the name without copying or locking.
std::atomic<const char *> running{nullptr};
std::atomic<uint32_t> totals[4] = {{0}, {0}, {0}, {0}};
static_assert(std::atomic<const char *>::is_always_lock_free &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "a signal handler may read only lock-free atomics");

} // namespace

// Each value is loaded on its own, so a snapshot taken during an update can mix old totals with
// new ones.
CheckProgress checkProgress() noexcept {
    CheckProgress progress{running.load(), {}};
    for (int i = 0; i < 4; ++i) {
        progress.totals[i] = totals[i].load();
    }
    return progress;
}

void noteCheckRunning(const char *name) noexcept {
    running.store(name);
}

// Reads four counts in Verdict order.
void noteCheckTotals(const size_t *counts) noexcept {
    for (int i = 0; i < 4; ++i) {
        totals[i].store(static_cast<uint32_t>(counts[i]));
    }
}

} // namespace refhost
