// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The built-in simulated engine as a backend module of its own, built in the
// tree for the tests: the example backend delegates to it, so that a run
// through the example can be compared with a run of the built-in engine.
// Its argument is a state file, as --state is for the built-in engine.
#include "engine/builtin_backend.h"

extern "C" OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend outports_audio_backend =
    refhost::builtinBackend();
