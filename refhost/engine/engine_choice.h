// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Which engine the host options choose: the built-in simulated one with its
// --state file, or a board's backend with its argument.
#ifndef OUTPORTS_AUDIO_REFHOST_ENGINE_CHOICE_H
#define OUTPORTS_AUDIO_REFHOST_ENGINE_CHOICE_H

#include <cstdint>
#include <string>

#include "engine/backend.h"

namespace refhost {

// What the host options say of the engine, as the run takes them from the
// command line's settings.
struct EngineRequest {
    std::string backendPath; // --backend; empty: the built-in simulated engine
    std::string backendArgument;
    std::string statePath; // --state
    int32_t engine = 0;    // --engine
};

// --state names the built-in engine's file; a backend takes its own after
// ":". Throws Refusal for --state with --backend.
BackendChoice backendChoiceOf(const EngineRequest &request);

} // namespace refhost

#endif
