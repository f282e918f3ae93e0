// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// How long a backend call may take before the watchdog names it.
#ifndef OUTPORTS_AUDIO_REFHOST_SLOW_CALL_LIMIT_H
#define OUTPORTS_AUDIO_REFHOST_SLOW_CALL_LIMIT_H

#include <chrono>

namespace refhost {

// One second. Alone in a library of its own (slow_call_limit.cpp), so that
// the tool's test build links a shorter one ahead of it.
std::chrono::milliseconds slowCallLimit();

} // namespace refhost

#endif
