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

} // namespace refhost

#endif
