// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/status_names.h"

namespace refhost {

std::string statusName(Status status) {
    switch (status) {
    case StatusOk:
        return "StatusOk";
    case StatusUnknownOption:
        return "StatusUnknownOption";
    case StatusBadValue:
        return "StatusBadValue";
    case StatusBadState:
        return "StatusBadState";
    case StatusBadParameter:
        return "StatusBadParameter";
    case StatusNoCurrentValue:
        return "StatusNoCurrentValue";
    default:
        return "status " + std::to_string(status);
    }
}

} // namespace refhost
