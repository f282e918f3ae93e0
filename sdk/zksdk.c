/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/* The stand-in SDK routines; their contract is in zksdk.h. */
#include "zksdk.h"

/* The library's own declarations of the routines: a definition that differs
 * from what the library calls fails to compile here. */
#include "host/sdk_routines.h"

#include <stddef.h>

uint32_t ZKCompareAscii(const char *text, const char *reference) {
    if (text == NULL || reference == NULL) {
        return 0;
    }
    while (*text != '\0' && *text == *reference) {
        ++text;
        ++reference;
    }
    return *text == *reference ? 1u : 0u;
}

static int digitValue(char c, uint32_t base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value;
}

/* Converts an unsigned number of at most `limit`; 0 on any fault. */
static int parseMagnitude(const char *text, uint64_t limit, uint64_t *magnitude) {
    uint32_t base = 10;
    uint64_t value = 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    if (*text == '\0') {
        return 0;
    }
    for (; *text != '\0'; ++text) {
        const int digit = digitValue(*text, base);
        if (digit < 0) {
            return 0;
        }
        value = value * base + (uint64_t)digit;
        if (value > limit) {
            return 0;
        }
    }
    *magnitude = value;
    return 1;
}

Status ZKasciiToUInt32(const char *text, uint32_t *value) {
    uint64_t magnitude = 0;
    if (text == NULL || !parseMagnitude(text, UINT32_MAX, &magnitude)) {
        *value = UINT32_MAX;
        return StatusBadValue;
    }
    *value = (uint32_t)magnitude;
    return StatusOk;
}

Status ZKasciiToInt32(const char *text, int32_t *value) {
    uint64_t magnitude = 0;
    const int negative = text != NULL && text[0] == '-';
    const uint64_t limit = negative ? (uint64_t)INT32_MAX + 1 : (uint64_t)INT32_MAX;
    if (text == NULL || !parseMagnitude(text + negative, limit, &magnitude)) {
        *value = INT32_MIN;
        return StatusBadValue;
    }
    *value = negative ? (int32_t)(0 - (int64_t)magnitude) : (int32_t)magnitude;
    return StatusOk;
}

void *ZKMemset(void *destination, int value, uint32_t size) {
    unsigned char *bytes = (unsigned char *)destination;
    for (uint32_t k = 0; k < size; ++k) {
        bytes[k] = (unsigned char)value;
    }
    return destination;
}
