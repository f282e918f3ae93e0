/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * A host that also includes a header defining Status as a macro (Xlib's
 * does) includes outports_audio.h first; from then on Status is the other
 * header's, and the library's results are plain uint32_t words.
 * status_macro_undef.c shows the other working order.
 */
#include "outports_audio.h"
#include "support/status_macro.h"

#include <stdio.h>

int statusMacroUndefWorks(void);

int main(void) {
    OutportsAudioOptions options;
    const uint32_t result = OutportsAudioInitOptions(&options);
    const Status other = 0; /* the other header's Status */
    if (result != StatusOk || options.engineIndex != -1 || other != 0 || !statusMacroUndefWorks()) {
        fprintf(stderr, "failed\n");
        return 1;
    }
    return 0;
}
