// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/slow_call_limit.h"

namespace refhost {

// Longer than any register write of a board, short enough that someone at a
// console who waits for the prompt sees which call holds it.
std::chrono::milliseconds slowCallLimit() {
    return std::chrono::seconds(1);
}

} // namespace refhost
