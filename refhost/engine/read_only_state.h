// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A --state file read without applying anything (--show-state, and --get and
// --dump on the simulated engine): no lock, no lock file, and no test that
// the file could be written, as a run that applies needs (StateFileSession).
#ifndef OUTPORTS_AUDIO_REFHOST_READ_ONLY_STATE_H
#define OUTPORTS_AUDIO_REFHOST_READ_ONLY_STATE_H

#include <string>

#include "engine/simulated_engine.h"

namespace refhost {

// The file must exist. Throws Refusal for a file that is missing or damaged.
PropertyStore readStateFile(const std::string &path);

} // namespace refhost

#endif
