/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * The four routines of the host's SDK that the library calls. The host process
 * provides them when it loads the library; the library never defines them.
 * This header is also valid C, so that an SDK or a stand-in written in C can
 * check its definitions against it.
 */
#ifndef OUTPORTS_AUDIO_HOST_SDK_ROUTINES_H
#define OUTPORTS_AUDIO_HOST_SDK_ROUTINES_H

#include <stdint.h>

#include "outports_audio.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Nonzero when the two zero-terminated texts are equal as whole texts. */
uint32_t ZKCompareAscii(const char *text, const char *reference);

/* Converts a zero-terminated text into *value. The parser ignores the status
 * and reads *value afterwards, so the routine must leave a defined value there
 * even for text that is not a number. */
Status ZKasciiToUInt32(const char *text, uint32_t *value);
Status ZKasciiToInt32(const char *text, int32_t *value);

/* Sets size bytes from destination on to value. */
void *ZKMemset(void *destination, int value, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
