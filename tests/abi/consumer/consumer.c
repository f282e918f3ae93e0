/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/* The smallest host: fills a record, parses one option through the SDK
 * routines and counts the help rows. */
#include <outports_audio.h>
#include <stdio.h>

int main(void) {
    char *argv[] = {"host", "-sf", "44100", NULL};
    uint32_t index = 1;
    OutportsAudioOptions options;
    const OptionDescription *table;
    uint32_t count = 0;
    if (OutportsAudioInitOptions(&options) != StatusOk ||
        OutportsAudioParseOptions(3, argv, &index, &options) != StatusOk || index != 3 ||
        OutportsAudioGetOptionsDescription(&table, &count) != StatusOk || count != 58)
        return 1;
    printf("outports_audio %d: %u options\n", OUTPORTS_AUDIO_VERSION_MAJOR, (unsigned)count);
    return 0;
}
