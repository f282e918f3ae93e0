// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The names of the statuses that the library and the engines answer.
#ifndef OUTPORTS_AUDIO_REFHOST_CATALOG_STATUS_NAMES_H
#define OUTPORTS_AUDIO_REFHOST_CATALOG_STATUS_NAMES_H

#include <optional>
#include <string>
#include <vector>

#include "outports_audio.h"

namespace refhost {

// "StatusOk", "StatusBadValue", ...; "status N" for values the library does not name.
std::string statusName(Status status);

// The name without "Status": "Ok", "BadValue", as compact lines show it and
// statusNamed takes it; "status N" for values the library does not name.
std::string shortStatusName(Status status);

// Whether the library names the status: false for one shown as "status N".
bool isNamedStatus(Status status);

// "StatusBadValue (2)", as reports show a status; "status 99 (99)" for one
// the library does not name.
std::string statusNameAndNumber(Status status);

// The status a name stands for: "StatusBadValue" or "BadValue", in any case;
// none for a name the library does not give.
std::optional<Status> statusNamed(const std::string &name);

// Every name, in the order of the status values.
std::vector<std::string> statusNames();

} // namespace refhost

#endif
