// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The backend that the environment names for a command line that names no
// engine itself.
#ifndef OUTPORTS_AUDIO_REFHOST_DEFAULT_BACKEND_H
#define OUTPORTS_AUDIO_REFHOST_DEFAULT_BACKEND_H

#include "command_line/host_options.h"

namespace refhost {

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
