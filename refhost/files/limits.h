// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one size rule of the file layer, for both directions: the readers take
// no more than this from a file, and the writer never writes more, so that
// whatever the tool saves it loads again.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_LIMITS_H
#define OUTPORTS_AUDIO_REFHOST_FILES_LIMITS_H

#include <cstddef>

namespace refhost {

constexpr std::size_t maxReadBytes = std::size_t{1} << 20;

} // namespace refhost

#endif
