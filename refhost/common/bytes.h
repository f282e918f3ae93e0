// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A property's payload as the tool keeps it: the bytes in memory order.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMON_BYTES_H
#define OUTPORTS_AUDIO_REFHOST_COMMON_BYTES_H

#include <cstdint>
#include <vector>

namespace refhost {

using Bytes = std::vector<uint8_t>;

} // namespace refhost

#endif
