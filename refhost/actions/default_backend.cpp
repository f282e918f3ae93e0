// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/default_backend.h"

namespace refhost {

void takeDefaultBackendFrom(const char *value, HostSettings *host) {
    // The null test has to stand before the read of the first character. Any one of these
    // conditions leaves host as it was.
    if (value == nullptr || *value == '\0' || host->backendGiven || !host->statePath.empty() ||
        !actionTakes(host->action, HostOption::Backend)) {
        return;
    }
    takeDefaultBackend(host, defaultBackendVariable, value);
}

} // namespace refhost
