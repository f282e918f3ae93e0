/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * A C99 host: includes the public header and calls every exported function
 * and reads the exported table, compiled with strict C99 warnings as errors.
 * Exits with 0 when every call answered as the header promises.
 */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "outports_audio.h"
#include "support/counts.h"

/* Every result goes through check, which prints a failed condition and counts it here without
   stopping, so later checks still run and main turns the total into the exit code. One record
   passes through Init, two Parse calls and Apply in that order, with options and index carried
   from call to call. Apply reaches its engine through two stub callbacks: one counts the writes,
   the other answers each read with zeros. */
static int failures = 0;

static void check(int condition, const char *what) {
    if (!condition) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

static uint32_t writes = 0;

static Status countWrite(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                         const void *value, uint32_t size) {
    (void)context;
    (void)moduleId;
    (void)propertyId;
    (void)value;
    (void)size;
    ++writes;
    return StatusOk;
}

static Status readZeros(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                        uint32_t size) {
    (void)context;
    (void)moduleId;
    (void)propertyId;
    memset(value, 0, size);
    return StatusOk;
}

int main(void) {
    OutportsAudioOptions options;
    const OptionDescription *table = NULL;
    uint32_t count = 0;
    uint32_t index = 0;
    /* Writable arrays, because argv holds plain char pointers and writing to a string literal
       would be undefined. */
    char spdif[] = "-SPDIF";
    char mode[] = "c";
    char ltrt[] = "-ltrt";
    char *argv[3];
    OutportsAudioPropertyAccess access;

    argv[0] = spdif;
    argv[1] = mode;
    argv[2] = ltrt;

    check(OutportsAudioGetOptionsDescription(&table, &count) == StatusOk, "description");
    /* The && order keeps table[0] from being read when the count is wrong or the table is null. */
    check(count == OUTPORTS_AUDIO_TEST_HELP_ROWS && table != NULL &&
              strcmp(table[0].name, "-SPDIF") == 0,
          "first row");
    check(zkoutports_audio_channels[1].code == 2, "speaker table");

    check(OutportsAudioInitOptions(&options) == StatusOk, "init");
    check(options.engineIndex == -1 && options.outputMode == 3, "defaults");
    options.engineIndex = 0;

    /* Parse moves index past what it consumed: from 0 over "-SPDIF" and its value "c" to 2, then
       over "-ltrt", which takes no value, to 3, the argument count. */
    check(OutportsAudioParseOptions(3, argv, &index, &options) == StatusOk && index == 2, "-SPDIF");
    check(OutportsAudioParseOptions(3, argv, &index, &options) == StatusOk && index == 3, "-ltrt");
    check(options.outputMode == 0x21 && options.downmixMode == 5, "parsed values");

    access.context = 0;
    access.setProperty = countWrite;
    access.getProperty = readZeros;
    check(OutportsAudioApplyOptions(&access, &options) == StatusOk && writes > 0, "apply");
    check(OutportsAudioApplyOptions(&access, NULL) == StatusBadParameter, "apply null record");

    if (failures == 0) {
        printf("all C99 checks passed\n");
    }
    return failures == 0 ? 0 : 1;
}
