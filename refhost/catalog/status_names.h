// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The names of the statuses that the library and the engines answer.
#ifndef OUTPORTS_AUDIO_REFHOST_CATALOG_STATUS_NAMES_H
#define OUTPORTS_AUDIO_REFHOST_CATALOG_STATUS_NAMES_H

#include <string>

#include "outports_audio.h"

namespace refhost {

// "StatusOk", "StatusBadValue", ...; "status N" for values the library does not name.
std::string statusName(Status status);

} // namespace refhost

#endif
