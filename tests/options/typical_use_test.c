/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * The "Typical use" example of the public header, compiled as the build
 * extracts it (strict C99, warnings as errors) and run: a host option between
 * the library's, an unknown option and a refused value.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "outports_audio.h"

/* The host's own parser of the example: it knows "--host-flag" alone. */
static int hostOption(uint32_t argc, char *argv[], uint32_t *i) {
    if (*i < argc && strcmp(argv[*i], "--host-flag") == 0) {
        ++*i;
        return 1;
    }
    return 0;
}

Status configureAudio(uint32_t argc, char *argv[], int32_t engine,
                      const OutportsAudioPropertyAccess *access);

#include "typical_use_example.c"

static uint32_t firstProperty = 0;
static uint32_t calls = 0;

static Status recordWrite(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size) {
    (void)context;
    (void)moduleId;
    (void)value;
    (void)size;
    if (calls++ == 0) {
        firstProperty = propertyId;
    }
    return StatusOk;
}

static Status readZeros(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                        uint32_t size) {
    (void)context;
    (void)moduleId;
    (void)propertyId;
    ++calls;
    memset(value, 0, size);
    return StatusOk;
}

static int failures = 0;

static void expect(int condition, const char *what) {
    if (!condition) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    char program[] = "host", spdif[] = "-SPDIF", mode[] = "c", flag[] = "--host-flag",
         ltrt[] = "-ltrt", unknown[] = "--other", lfe[] = "-LFE", two[] = "2";
    char *accepted[] = {program, spdif, mode, flag, ltrt};
    char *unknownOption[] = {program, spdif, mode, unknown};
    char *refusedValue[] = {program, lfe, two};
    OutportsAudioPropertyAccess access;
    access.context = 0;
    access.setProperty = recordWrite;
    access.getProperty = readZeros;

    expect(configureAudio(5, accepted, 0, &access) == StatusOk, "accepted command line");
    expect(firstProperty == 4200 && calls > 0, "applied");
    calls = 0;
    expect(configureAudio(4, unknownOption, 0, &access) == StatusUnknownOption, "unknown option");
    expect(configureAudio(3, refusedValue, 0, &access) == StatusBadValue, "refused value");
    expect(calls == 0, "nothing applied after a usage error");
    return failures == 0 ? 0 : 1;
}
