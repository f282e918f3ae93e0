// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The exit statuses of outports-audio, one meaning each. When several apply to
// one run, the highest is given: a state file out of step with the engine
// matters more than a failed Apply, which the file records anyway.
#ifndef OUTPORTS_AUDIO_REFHOST_EXIT_STATUS_H
#define OUTPORTS_AUDIO_REFHOST_EXIT_STATUS_H

namespace refhost {

constexpr int exitSuccess = 0;
// Apply failed, the trace could not be recorded, or standard output (or a
// standard error that was open at start) could not be written.
constexpr int exitFailure = 1;
// The command line, a host option's value or the state file was refused
// before anything reached the engine.
constexpr int exitUsage = 2;
// The engine was configured, but its state could not be saved afterwards.
constexpr int exitNotSaved = 3;

} // namespace refhost

#endif
