/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * zksdk: a stand-in for the four text and memory routines of the set-top box
 * SDK, for hosts (and for this project's tests and tools) that run without
 * the SDK. Link it into the host process (-lzksdk_stand_in, after
 * -loutports_audio); liboutports_audio.so finds the routines there when it
 * is loaded. The conversions return the library's status codes: 6 (StatusOk)
 * and 9 (StatusBadValue).
 *
 * ZKCompareAscii(text, reference)
 *     Case-sensitive whole-text equality: nonzero when the two texts are equal.
 *     A null text equals nothing.
 * ZKasciiToUInt32(text, value), ZKasciiToInt32(text, value)
 *     Accept a whole text of decimal digits, or "0x"/"0X" and hexadecimal
 *     digits, within the range of the type; ZKasciiToInt32 also accepts one
 *     leading "-". On success they store the number and return StatusOk.
 *     Anything else (a null or empty text, spaces, letters, a sign on the
 *     unsigned one, trailing characters, a number out of range) stores
 *     UINT32_MAX (unsigned) or INT32_MIN (signed) and returns StatusBadValue,
 *     so that every option with a test refuses such text.
 * ZKMemset(destination, value, size)
 *     Sets size bytes to the low 8 bits of value; returns destination.
 */
#ifndef ZKSDK_H
#define ZKSDK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t ZKCompareAscii(const char *text, const char *reference);
uint32_t ZKasciiToUInt32(const char *text, uint32_t *value);
uint32_t ZKasciiToInt32(const char *text, int32_t *value);
void *ZKMemset(void *destination, int value, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
