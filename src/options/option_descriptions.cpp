// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "options/option_descriptions.h"

using outports_audio::optionCount;
using outports_audio::optionDescriptionTable;

// Lends the caller the constant help table and its row count without copying; if either pointer is
// null, neither output is written.
extern "C" OUTPORTS_AUDIO_API Status
OutportsAudioGetOptionsDescription(const OptionDescription **table, uint32_t *count) {
    if (table == nullptr || count == nullptr) {
        return StatusBadParameter;
    }
    *table = optionDescriptionTable;
    *count = optionCount;
    return StatusOk;
}
