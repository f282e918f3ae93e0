// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/engine_choice.h"

namespace refhost {

BackendChoice backendChoiceOf(const HostSettings &host) {
    if (host.backendPath.empty()) {
        return {"", host.statePath, false, host.engine};
    }
    // Reached only with a backend path set, since the built-in engine above takes statePath as its
    // own. takeDefaultBackendFrom takes nothing while statePath is set, so a default backend from
    // the environment does not turn --state into this refusal.
    if (!host.statePath.empty()) {
        throw Refusal("--state is the simulated engine's file; with --backend, give the "
                      "backend its argument after \":\"");
    }
    return {host.backendPath, host.backendArgument};
}

void takeDefaultBackendFrom(const char *value, HostSettings *host) {
    if (value == nullptr || *value == '\0' || host->backendGiven || !host->statePath.empty() ||
        !actionTakes(host->action, HostOption::Backend)) {
        return;
    }
    takeDefaultBackend(host, defaultBackendVariable, value);
}

} // namespace refhost
