// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/engine_choice.h"

#include "common/refusal.h"

namespace refhost {

// Turns the host options into one choice of engine: without a backend path, the state path becomes
// the argument and the engine number goes along; with one, a state path is refused.
BackendChoice backendChoiceOf(const EngineRequest &request) {
    if (request.backendPath.empty()) {
        return {"", request.statePath, false, request.engine};
    }
    if (!request.statePath.empty()) {
        throw Refusal("--state is the simulated engine's file; with --backend, give the "
                      "backend its argument after \":\"");
    }
    return {request.backendPath, request.backendArgument};
}

} // namespace refhost
