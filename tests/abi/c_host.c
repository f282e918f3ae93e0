/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * A host written in C99 that sees nothing but the public header: it runs one
 * command line through Init, Parse and Apply against a small engine of its
 * own and checks what reaches the engine. Any disagreement between the
 * header's layout as a C compiler reads it and the library's own view shows
 * up as a wrong payload here.
 */
#include <outports_audio.h>

#include <stdio.h>
#include <string.h>

#include "support/counts.h"

/* The payload sizes that are fixed on the 32-bit target. */
#define HOST_CHECK_SIZE(name, condition) typedef char name[(condition) ? 1 : -1]
/* A false condition gives the typedef an array size of -1, which C does not allow, so a payload of
   the wrong size stops the build before the host can run. */
HOST_CHECK_SIZE(gpio_is_8, sizeof(GpioSetting) == 8);
HOST_CHECK_SIZE(pl2x_is_32, sizeof(Pl2xSettings) == 32);
HOST_CHECK_SIZE(delay_is_36, sizeof(ChannelDelaySettings) == 36);
HOST_CHECK_SIZE(ppmix_is_3, sizeof(PpMixSettings) == 3);
HOST_CHECK_SIZE(i2s_is_8, sizeof(I2sFormat) == 8);
HOST_CHECK_SIZE(volume_is_8, sizeof(ChannelVolumeEntry) == 8);
/* With pointers of another width the first half is already true and the layout is not judged. With
   4-byte pointers the coefficients must start at byte 4 and the whole record must take 8 bytes. */
HOST_CHECK_SIZE(downmix_is_8_on_ilp32,
                sizeof(void *) != 4 || (sizeof(CustomDownmixSettings) == 8 &&
                                        offsetof(CustomDownmixSettings, coefficients) == 4));

/* MaxPayload is the size of ChannelDelaySettings, the largest of the records measured above. */
enum { MaxCalls = 64, MaxPayload = 36 };

/* One logged call. A write keeps a copy of its bytes; a read leaves payload untouched. */
typedef struct Call {
    int isWrite;
    uint32_t moduleId;
    uint32_t propertyId;
    uint32_t size;
    unsigned char payload[MaxPayload];
} Call;

typedef struct Engine {
    Call calls[MaxCalls];
    unsigned count;
    int overflow;
} Engine;

/* Takes the next free slot, or sets overflow and returns NULL without logging the call. The size
   limit here is what keeps the memcpy in set_property inside payload. */
static Call *record_call(uintptr_t context, int isWrite, uint32_t moduleId, uint32_t propertyId,
                         uint32_t size) {
    Engine *engine = (Engine *)context;
    Call *call;
    if (engine->count == MaxCalls || size > MaxPayload) {
        engine->overflow = 1;
        return NULL;
    }
    call = &engine->calls[engine->count++];
    call->isWrite = isWrite;
    call->moduleId = moduleId;
    call->propertyId = propertyId;
    call->size = size;
    return call;
}

static Status set_property(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                           const void *value, uint32_t size) {
    Call *call = record_call(context, 1, moduleId, propertyId, size);
    if (call == NULL) {
        return 99;
    }
    memcpy(call->payload, value, size);
    return StatusOk;
}

/* The engine already holds an output configuration: dual mode 2, speakers 0x23. */
static Status get_property(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                           uint32_t size) {
    /* Six words make the 24 bytes of property 4217. The command line replaces word 0 (0x03 becomes
       0x21) and word 4 (0 becomes 5); the 2 and the 0x23 must come back unchanged in the write. */
    uint32_t words[6] = {0x03, 2, 0, 0, 0, 0x23};
    const uint32_t frequency = 44100;
    if (record_call(context, 0, moduleId, propertyId, size) == NULL) {
        return 99;
    }
    /* Reads of other properties, or of an unexpected size, succeed with zeros. */
    memset(value, 0, size);
    if (propertyId == 4217 && size == sizeof words) {
        memcpy(value, words, sizeof words);
    } else if (propertyId == 4176 && size == sizeof frequency) {
        memcpy(value, &frequency, sizeof frequency);
    }
    return StatusOk;
}

/* Returns the earliest write of the property, or NULL; reads of the same property, such as 4217,
   are passed over. */
static const Call *find_write(const Engine *engine, uint32_t propertyId) {
    unsigned k;
    for (k = 0; k < engine->count; ++k) {
        if (engine->calls[k].isWrite && engine->calls[k].propertyId == propertyId) {
            return &engine->calls[k];
        }
    }
    return NULL;
}

static int failures = 0;

/* Counts a failure and goes on, so callers must still guard what they use next. */
static void expect(int condition, const char *what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

static void expect_words(const Engine *engine, uint32_t propertyId, const uint32_t *words,
                         uint32_t count, const char *what) {
    const Call *call = find_write(engine, propertyId);
    expect(call != NULL, what);
    if (call != NULL) {
        expect(call->moduleId == 0x11B, "engine 1 is module 0x11B");
        expect(call->size == count * 4, what);
        /* The size is tested again because expect does not stop: memcmp runs only when the call
           delivered exactly the bytes to compare. */
        expect(call->size == count * 4 && memcmp(call->payload, words, count * 4) == 0, what);
    }
}

static void check_description(void) {
    const OptionDescription *table = NULL;
    uint32_t count = 0;
    uint32_t k;
    expect(OutportsAudioGetOptionsDescription(&table, &count) == StatusOk, "description status");
    expect(table != NULL && count == OUTPORTS_AUDIO_TEST_HELP_ROWS, "one description per option");
    for (k = 0; table != NULL && k < count; ++k) {
        expect(table[k].name != NULL && table[k].name[0] == '-', "option names start with -");
    }
}

int main(void) {
    static char *argv[] = {"host", "-SPDIF", "c", "-ltrt", "-sf", "48000", NULL};
    const uint32_t argc = 6;
    const uint32_t opening[] = {3};
    const uint32_t configuration[] = {0x21, 2, 0, 0, 5, 0x23};
    /* The frequency is the 48000 of -sf, not the 44100 that get_property answers for 4176. */
    const uint32_t clock[] = {0, 48000, 148500000, 1, 27000000};
    static Engine engine;
    OutportsAudioOptions options;
    OutportsAudioPropertyAccess access;
    uint32_t index = 1;

    check_description();

    /* A fill of 0xAA keeps a member that Init skips from passing as zero by luck. */
    memset(&options, 0xAA, sizeof options);
    expect(OutportsAudioInitOptions(&options) == StatusOk, "Init");
    expect(options.engineIndex == -1, "Init leaves no engine chosen");
    /* Apply refuses a record whose engine is still -1, so one is chosen here; 1 leads to the
       module 0x11B tested in expect_words. */
    options.engineIndex = 1;
    /* Parse takes one option with its values and moves index past them: from 1 to 3, 4 and then 6,
       which ends the loop. */
    while (index < argc) {
        const uint32_t before = index;
        if (OutportsAudioParseOptions(argc, argv, &index, &options) != StatusOk) {
            fprintf(stderr, "FAILED: parse at %u\n", (unsigned)before);
            return 1;
        }
    }
    expect(options.outputMode == 0x21 && options.outputModeSet == 1, "-SPDIF c");
    expect(options.downmixMode == 5 && options.downmixModeSet == 1, "-ltrt");
    expect(options.sampleFrequency == 48000, "-sf 48000");

    access.context = (uintptr_t)&engine;
    access.setProperty = set_property;
    access.getProperty = get_property;
    expect(OutportsAudioApplyOptions(&access, &options) == StatusOk, "Apply");
    expect(!engine.overflow, "calls fit the engine's log");
    expect(engine.count > 0 && engine.calls[0].isWrite && engine.calls[0].propertyId == 4200,
           "Apply opens with 4200");
    expect_words(&engine, 4200, opening, 1, "4200 carries 3");
    expect_words(&engine, 4217, configuration, 6, "4217 merges the given fields");
    expect_words(&engine, 4178, clock, 5, "4178 carries the internal clock set-up");

    if (failures != 0) {
        return 1;
    }
    printf("C host: %u property calls, all as expected\n", engine.count);
    return 0;
}
