// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/engine_choice.h"

namespace refhost {

BackendChoice backendChoiceOf(const HostSettings &host) {
    if (host.backendPath.empty()) {
        return {"", host.statePath, false, host.engine};
    }
    if (!host.statePath.empty()) {
        throw Refusal("--state is the simulated engine's file; with --backend, give the "
                      "backend its argument after \":\"");
    }
    return {host.backendPath, host.backendArgument};
}

} // namespace refhost
