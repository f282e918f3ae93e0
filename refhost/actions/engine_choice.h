// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Which engine the host options choose: the built-in simulated one with its
// --state file, or a board's backend with its argument.
#ifndef OUTPORTS_AUDIO_REFHOST_ENGINE_CHOICE_H
#define OUTPORTS_AUDIO_REFHOST_ENGINE_CHOICE_H

#include "command_line/host_options.h"
#include "engine/backend.h"

namespace refhost {

// --state names the built-in engine's file; a backend takes its own after
// ":". Throws Refusal for --state with --backend.
BackendChoice backendChoiceOf(const HostSettings &host);

// The environment variable that names the default backend, FILE[:ARGUMENT].
inline constexpr const char *defaultBackendVariable = "OUTPORTS_AUDIO_BACKEND";

// Takes the default backend, value of defaultBackendVariable (null when it is
// not set), for an action that reaches an engine and was given neither
// --backend nor --state: a board's tool then needs its backend named once.
// An empty value leaves the built-in engine. Throws Refusal for a value that
// --backend would refuse.
void takeDefaultBackendFrom(const char *value, HostSettings *host);

} // namespace refhost

#endif
