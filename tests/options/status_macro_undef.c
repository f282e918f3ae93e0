/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * The other working order: the header that defines Status as a macro comes
 * first, and Status is #undef'd before outports_audio.h.
 */
#include "support/status_macro.h"
#undef Status
#include "outports_audio.h"

int statusMacroUndefWorks(void);

int statusMacroUndefWorks(void) {
    const OptionDescription *table = 0;
    uint32_t count = 0;
    const Status status = OutportsAudioGetOptionsDescription(&table, &count);
    return status == StatusOk && table != 0 && count > 0;
}
