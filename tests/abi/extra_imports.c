/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/* An object with the library's exports, versions, SONAME and SDK imports,
 * that also imports what the library must never call: an allocator and a
 * fortified stdio routine. The export check has to refuse it for exactly
 * those two. */
#include <stddef.h>
#include <stdint.h>

#include "host/sdk_routines.h"

extern void *malloc(size_t size);
extern int __printf_chk(int flag, const char *format, ...);

const SpeakerConfigEntry zkoutports_audio_channels[10];

Status OutportsAudioInitOptions(OutportsAudioOptions *options) {
    return ZKMemset(options, 0, 4) != NULL ? StatusOk : StatusBadValue;
}

Status OutportsAudioGetOptionsDescription(const OptionDescription **table, uint32_t *count) {
    *table = malloc(1);
    *count = ZKCompareAscii("a", "b");
    return StatusOk;
}

Status OutportsAudioParseOptions(uint32_t argc, char *const argv[], uint32_t *index,
                                 OutportsAudioOptions *options) {
    int32_t value = 0;
    (void)options;
    return ZKasciiToInt32(argv[*index], &value) + ZKasciiToUInt32(argv[argc - 1], index);
}

Status OutportsAudioApplyOptions(const OutportsAudioPropertyAccess *access,
                                 OutportsAudioOptions *options) {
    (void)access;
    (void)options;
    return (Status)__printf_chk(1, "apply\n");
}
