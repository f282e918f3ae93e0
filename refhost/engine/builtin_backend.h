// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The simulated engine as a backend, the tool's default: the same interface
// that a board's backend offers, so that the tool has one way to reach an
// engine.
#ifndef OUTPORTS_AUDIO_REFHOST_BUILTIN_BACKEND_H
#define OUTPORTS_AUDIO_REFHOST_BUILTIN_BACKEND_H

#include <cstdint>

#include "outports_audio_backend.h"

namespace refhost {

// Its argument is the --state file: open loads it, close saves it. With ""
// the engine starts freshly booted and keeps nothing.
const OutportsAudioBackend &builtinBackend();
// The engine that Apply configures in the sessions opened after this (0
// until it is called): open prepares the state file's save for what Apply
// may add on that engine.
void prepareBuiltinBackendFor(int32_t engine);
// The same engine for runs that only read it (--get, --dump): open reads the
// --state file as --show-state does, without its lock, and close saves nothing.
const OutportsAudioBackend &builtinReadOnlyBackend();

} // namespace refhost

#endif
