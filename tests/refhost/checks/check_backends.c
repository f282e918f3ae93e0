/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * A small in-memory engine for the --check-backend tests, which every check
 * passes, built once more per variant that breaks one thing a check looks for.
 * Like a board's engine it keeps one value per channel, GPIO and RClkOut
 * selector, which the first word of those payloads names.
 *   EMPTY_AT_BOOT    no sample frequency until one is written (reads from boot)
 *   REFUSING_VOLUME  refuses every write of the volume, 4193 (writes accepted,
 *                    reference lines)
 *   FORGETFUL_READS  answers reads of the output configuration with zeros (read back)
 *   ONE_VALUE_EACH   keeps one value per property, the last channel's (read back)
 *   SHARED_ENGINES   one store for every engine (engines independent)
 *   ONE_ENGINE       refuses every call to engine 1 (warnings only)
 *   NO_ENGINE_0      refuses every call to engine 0, which must answer
 *                    (reference lines: a failure, never the warning of engine 1)
 *   ROUNDING_GAINS   keeps the top 16 bits of each gain, rounded, as a 16-bit
 *                    gain register does (read back: a warning naming the field)
 *   UNFILLED_READS   answers the boot read of the I2S format, 4199, with
 *                    StatusOk but fills nothing in; boots with output pads of
 *                    all zeros, a value like any other (reads from boot)
 *   FAILING_CLOSE    every close answers StatusBadValue (each check reports it)
 *   KEEPING_REGISTERS keeps its registers between sessions and runs, in the
 *                    file that its argument names, as a live board does; it
 *                    boots only when that file does not exist yet
 *   MARKING_RESERVED answers reads of the output configuration (4217) with
 *                    the top bit of its 16th byte set, a byte that no field
 *                    holds, as a board that keeps status bits there (--verify)
 *   REFUSING_RESTORE refuses a write of engine 1's master-clock factor
 *                    (4179) as it boots, 1, which only the board's restore
 *                    writes: the checks' lines write 0 (board restored)
 * and the variants that die or hang in one call, for the evidence they leave:
 *   CRASHING_SUBCODE  a SIGSEGV (a write to an address in the first page,
 *                     which nothing maps) in every write of the subcode, 4203
 *   TRAPPING_VOLUME_READ  a SIGILL (an undefined instruction, where the
 *                     processor has one for traps) in a read of the volume
 *                     of channel 3
 *   ABORTING_CLOSE    abort() in every close
 *   OVERFLOWING_STACK a recursion without end in every write of 4203
 *   OWN_CRASH_HANDLER installs a SIGSEGV handler of its own when it opens
 *                     (it says "board handler" and exits with status 42), and
 *                     crashes as CRASHING_SUBCODE does
 *   SLOW_SUBCODE      its first write of 4203 in a process waits on a pipe
 *                     handshake: its argument is READY:GO, two descriptors;
 *                     it writes a byte on READY and waits for one on GO
 *   SLOW_KEEPING_REGISTERS  both of the above: READY:GO:FILE
 */
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "outports_audio_backend.h"

#if defined(SLOW_KEEPING_REGISTERS)
#define SLOW_SUBCODE
#define KEEPING_REGISTERS
#endif
#if defined(OWN_CRASH_HANDLER)
#define CRASHING_SUBCODE
#endif

enum { slots = 192, largest = 64 };

struct Slot {
    uint32_t module;
    uint32_t property;
    uint32_t index; /* 0 for a property with one value */
    uint32_t size;
    uint8_t bytes[largest];
};

/* The tool opens one session at a time; each starts from boot. */
static struct Slot store[slots];
static uint32_t used;

static uint32_t engineModule(uint32_t module) {
#if defined(SHARED_ENGINES)
    return (module & 0xFFu) == 0x1Bu ? 0x1Bu : module;
#else
    return module;
#endif
}

/* Volume (4193), GPIO (4001), MClk on RClkOut (4389) and RClkOut pin (4397). */
static uint32_t indexOf(uint32_t property, const void *payload, uint32_t size) {
    uint32_t index = 0;
    const int indexed =
        property == 4193 || property == 4001 || property == 4389 || property == 4397;
#if defined(ONE_VALUE_EACH)
    if (indexed) {
        return 0;
    }
#endif
    if (indexed && size >= sizeof index) {
        memcpy(&index, payload, sizeof index);
    }
    return index;
}

static struct Slot *slotOf(uint32_t module, uint32_t property, uint32_t index, int create) {
    for (uint32_t i = 0; i < used; ++i) {
        if (store[i].module == module && store[i].property == property && store[i].index == index) {
            return &store[i];
        }
    }
    if (!create || used == slots) {
        return NULL;
    }
    store[used].module = module;
    store[used].property = property;
    store[used].index = index;
    return &store[used++];
}

static void boot(uint32_t module, uint32_t property, uint32_t word) {
    struct Slot *slot = slotOf(module, property, 0, 1);
    slot->size = sizeof word;
    memcpy(slot->bytes, &word, sizeof word);
}

#if defined(KEEPING_REGISTERS)
static char keptIn[4096];

/* The registers as they lie in memory: a test file, read by this build only. */
static int loadRegisters(const char *path) {
    FILE *file = fopen(path, "rb");
    if (file == NULL) {
        return 0;
    }
    const int loaded = fread(&used, sizeof used, 1, file) == 1 && used <= slots &&
                       fread(store, sizeof store[0], used, file) == used;
    fclose(file);
    return loaded;
}

static int saveRegisters(void) {
    FILE *file = fopen(keptIn, "wb");
    if (file == NULL) {
        return 0;
    }
    const int saved = fwrite(&used, sizeof used, 1, file) == 1 &&
                      fwrite(store, sizeof store[0], used, file) == used;
    return fclose(file) == 0 && saved;
}
#endif

#if defined(UNFILLED_READS)
static void bootZeros(uint32_t module, uint32_t property, uint32_t size) {
    struct Slot *slot = slotOf(module, property, 0, 1);
    slot->size = size;
    memset(slot->bytes, 0, size);
}
#endif

#if defined(SLOW_SUBCODE)
static int ready = -1;
static int go = -1;

/* "READY:GO" or "READY:GO:REST": the rest, or the end of the text. */
static const char *takeHandshake(const char *argument) {
    char *end = NULL;
    ready = (int)strtol(argument, &end, 10);
    go = *end == ':' ? (int)strtol(end + 1, &end, 10) : -1;
    return *end == ':' ? end + 1 : end;
}

/* Once per process, across the sessions that load this library afresh: the
 * environment outlives them. */
static void handshakeOnce(void) {
    if (getenv("CHECK_BACKEND_HANDSHAKE_DONE") != NULL) {
        return;
    }
    setenv("CHECK_BACKEND_HANDSHAKE_DONE", "1", 1);
    char byte = 'r';
    while (write(ready, &byte, 1) < 0 && errno == EINTR) {
    }
    while (read(go, &byte, 1) < 0 && errno == EINTR) {
    }
}
#endif

#if defined(OWN_CRASH_HANDLER)
static void boardHandler(int number) {
    (void)number;
    static const char line[] = "board handler\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    _exit(42);
}
#endif

#if defined(OVERFLOWING_STACK)
/* Each level keeps a page of its own alive, so that no compiler turns it
 * into a loop; the depth never goes negative before the stack ends. */
static int deeper(int depth) {
    volatile char page[4096];
    page[0] = (char)depth;
    return depth >= 0 ? deeper(depth + 1) + page[0] : 0;
}
#endif

/* What the dying variants do in a call; nothing for the others. */
static void dieIn(int isWrite, uint32_t propertyId, const void *value, uint32_t size) {
    (void)isWrite, (void)propertyId, (void)value, (void)size;
#if defined(CRASHING_SUBCODE)
    if (isWrite && propertyId == 4203) {
        /* Not null itself, which the undefined-behaviour sanitizer would
         * catch first; read at run time, so that no compiler sees it. */
        static volatile uintptr_t nowhere = 16;
        *(volatile int *)nowhere = 1;
    }
#endif
#if defined(OVERFLOWING_STACK)
    if (isWrite && propertyId == 4203) {
        deeper(0);
    }
#endif
#if defined(TRAPPING_VOLUME_READ)
    uint32_t channel = 0;
    if (!isWrite && propertyId == 4193 && size >= sizeof channel) {
        memcpy(&channel, value, sizeof channel);
        if (channel == 3) {
#if defined(__i386__) || defined(__x86_64__) || defined(__arm__) || defined(__aarch64__)
            __builtin_trap();
#else
            raise(SIGILL); /* a trap instruction raises SIGTRAP on this processor */
#endif
        }
    }
#endif
#if defined(SLOW_SUBCODE)
    if (isWrite && propertyId == 4203) {
        handshakeOnce();
    }
#endif
}

static Status openSession(const char *argument, void **context) {
    (void)argument;
#if defined(SLOW_SUBCODE)
    argument = takeHandshake(argument);
#endif
#if defined(OWN_CRASH_HANDLER)
    signal(SIGSEGV, boardHandler);
#endif
#if defined(KEEPING_REGISTERS)
    snprintf(keptIn, sizeof keptIn, "%s", argument);
    if (loadRegisters(argument)) {
        *context = store;
        return StatusOk;
    }
#endif
    used = 0;
    for (uint32_t engine = 0; engine < 2; ++engine) {
        const uint32_t module = engineModule((engine << 8) | 0x1Bu);
#if !defined(EMPTY_AT_BOOT)
        boot(module, 4176, 48000);
#endif
        boot(module, 4179, 1);
#if defined(UNFILLED_READS)
        bootZeros(module, 4181, 9);
#endif
    }
    *context = store;
    return StatusOk;
}

static Status closeSession(void *context) {
    (void)context;
#if defined(ABORTING_CLOSE)
    abort();
#endif
#if defined(FAILING_CLOSE)
    return StatusBadValue;
#elif defined(KEEPING_REGISTERS)
    return saveRegisters() ? StatusOk : StatusBadParameter;
#else
    return StatusOk;
#endif
}

static int refused(uint32_t moduleId, uint32_t propertyId) {
    (void)propertyId;
#if defined(ONE_ENGINE)
    if (moduleId == 0x11Bu) {
        return 1;
    }
#endif
#if defined(NO_ENGINE_0)
    if (moduleId == 0x1Bu) {
        return 1;
    }
#endif
#if defined(REFUSING_VOLUME)
    if (propertyId == 4193) {
        return 1;
    }
#endif
    (void)moduleId;
    return 0;
}

#if defined(REFUSING_RESTORE)
static int refusedRestore(uint32_t moduleId, uint32_t propertyId, const void *value,
                          uint32_t size) {
    uint32_t factor = 0;
    if (moduleId != 0x11Bu || propertyId != 4179 || size != sizeof factor) {
        return 0;
    }
    memcpy(&factor, value, sizeof factor);
    return factor == 1;
}
#endif

static Status setProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size) {
    (void)context;
    dieIn(1, propertyId, value, size);
    if (refused(moduleId, propertyId)) {
        return StatusBadValue;
    }
#if defined(REFUSING_RESTORE)
    if (refusedRestore(moduleId, propertyId, value, size)) {
        return StatusBadValue;
    }
#endif
    struct Slot *slot =
        slotOf(engineModule(moduleId), propertyId, indexOf(propertyId, value, size), 1);
    if (slot == NULL || size > largest) {
        return StatusBadParameter;
    }
    slot->size = size;
    memcpy(slot->bytes, value, size);
#if defined(ROUNDING_GAINS)
    if (propertyId == 4193 && size == 8) {
        uint32_t gain = 0;
        memcpy(&gain, slot->bytes + 4, sizeof gain);
        gain = gain >= 0xFFFF8000u ? 0xFFFF0000u : (gain + 0x8000u) & 0xFFFF0000u;
        memcpy(slot->bytes + 4, &gain, sizeof gain);
    }
#endif
    return StatusOk;
}

static Status getProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                          uint32_t size) {
    (void)context;
    dieIn(0, propertyId, value, size);
#if defined(UNFILLED_READS)
    if (propertyId == 4199) {
        return StatusOk;
    }
#endif
    const struct Slot *slot =
        slotOf(engineModule(moduleId), propertyId, indexOf(propertyId, value, size), 0);
    if (refused(moduleId, 0)) {
        return StatusBadValue;
    }
    if (slot == NULL) {
        return StatusNoCurrentValue;
    }
    if (slot->size != size) {
        return StatusBadParameter;
    }
    memcpy(value, slot->bytes, size);
#if defined(MARKING_RESERVED)
    if (propertyId == 4217 && size == 24) {
        ((uint8_t *)value)[15] |= 0x80u;
    }
#endif
#if defined(FORGETFUL_READS)
    if (propertyId == 4217) {
        memset(value, 0, size);
    }
#endif
    return StatusOk;
}

OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend outports_audio_backend = {
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION,
    "check test engine\x1b[2J", /* a control sequence the tool must not pass on */
    openSession,
    closeSession,
    setProperty,
    getProperty,
    NULL,
};
