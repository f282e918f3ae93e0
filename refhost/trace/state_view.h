// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --show-state: what a state file holds, decoded as the trace decodes a
// payload, without an engine and without applying anything.
#ifndef OUTPORTS_AUDIO_REFHOST_STATE_VIEW_H
#define OUTPORTS_AUDIO_REFHOST_STATE_VIEW_H

#include <ostream>
#include <string>

namespace refhost {

// One line (or one JSON object) per stored property, by module and property
// number. Throws Refusal for a file that is missing or damaged.
void printStateFile(std::ostream &out, const std::string &path, bool json);

} // namespace refhost

#endif
