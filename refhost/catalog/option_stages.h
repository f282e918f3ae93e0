// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Which stage of Apply each library option brings about, so that the trace
// can say why a call was made.
#ifndef OUTPORTS_AUDIO_REFHOST_OPTION_STAGES_H
#define OUTPORTS_AUDIO_REFHOST_OPTION_STAGES_H

#include <cstdint>
#include <string>

namespace refhost {

// The stage of Apply whose calls the given marks of the library option name
// bring about (stages count from 1); 0 for an unknown name.
uint32_t stageOpenedBy(const std::string &name);

} // namespace refhost

#endif
