// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --set: one property written raw, payload as given, through the engine that
// --engine, --state and --backend choose, traced as Apply's calls are and
// read back with --verify. The built-in engine saves its state file after
// it, as after Apply.
#ifndef OUTPORTS_AUDIO_REFHOST_WRITE_PROPERTY_H
#define OUTPORTS_AUDIO_REFHOST_WRITE_PROPERTY_H

#include "command_line/host_options.h"

namespace refhost {

// Each write of host.writes, in order. Exit status as --get's: 1 when one
// answers other than StatusOk or a value read back differs; 3 when the
// backend's close fails.
int setProperties(const HostSettings &host);

} // namespace refhost

#endif
