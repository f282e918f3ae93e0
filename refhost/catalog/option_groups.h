// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The groups of library options that Apply sends as one payload: the
// ProLogic IIx options and the mix-mode options. Apply refuses a group that
// is only partly given, so the host says which of its options are missing,
// before Apply and in the report of its result.
#ifndef OUTPORTS_AUDIO_REFHOST_OPTION_GROUPS_H
#define OUTPORTS_AUDIO_REFHOST_OPTION_GROUPS_H

#include <string>

#include "outports_audio.h"

namespace refhost {

// Why a ProLogic IIx or mix-mode group is only partly given, naming the
// options still missing; empty when no group is.
std::string partialGroup(const OutportsAudioOptions &options);

} // namespace refhost

#endif
