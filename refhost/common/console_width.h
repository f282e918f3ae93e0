// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The width of a board's serial console, where a longer line wraps into the
// next ones: --format compact fits every line of the trace, --get, --dump
// and --verify to it.
#ifndef OUTPORTS_AUDIO_REFHOST_CONSOLE_WIDTH_H
#define OUTPORTS_AUDIO_REFHOST_CONSOLE_WIDTH_H

#include <cstddef>

namespace refhost {

inline constexpr size_t compactWidth = 80;

} // namespace refhost

#endif
