// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Payloads as text: two lower-case hex digits per byte, in memory order.
#ifndef OUTPORTS_AUDIO_REFHOST_HEX_TEXT_H
#define OUTPORTS_AUDIO_REFHOST_HEX_TEXT_H

#include <string>

#include "common/bytes.h"

namespace refhost {

std::string hexOf(const Bytes &bytes);
// False for an odd length or a character that is no hex digit (either case).
bool bytesFromHex(const std::string &text, Bytes *bytes);

} // namespace refhost

#endif
