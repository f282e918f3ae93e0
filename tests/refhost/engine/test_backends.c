/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * Backends that go wrong in one way each, for the load-error, trace and read
 * tests; built once per variant: NO_DESCRIPTOR, WRONG_VERSION, REFUSING_OPEN,
 * FAILING_CLOSE, NO_SET_PROPERTY, ABSOLUTE_DESCRIPTOR (the descriptor symbol
 * is an address in no object), CRASHING_CALL (a SIGSEGV in the third property
 * call), OPENING_A_FILE (open refuses when the file it opens gets one of
 * descriptors 0 to 2, as a backend's log would), FORGETFUL (keeps nothing:
 * every read answers zeros, as all the others do), WRITE_ONLY (answers only
 * the reads that Apply makes) and ROUNDING_GAINS (keeps each channel's volume
 * with its gain rounded to the top 16 bits, as a register of 16 bits would).
 */
#include <fcntl.h>
#include <signal.h>
#include <stddef.h>
#include <string.h>
#include <unistd.h>

#include "outports_audio_backend.h"

static int session;

#if defined(REFUSING_OPEN)
/* A text that would drive the terminal if it were printed as it is. */
static const char *failure = "no board answers\x1b[2J\xf5\x9b\x9b";
#else
static const char *failure = "no board answers";
#endif

static Status openSession(const char *argument, void **context) {
    (void)argument;
    *context = &session;
#if defined(REFUSING_OPEN)
    return 1234;
#elif defined(OPENING_A_FILE)
    const int file = open("/dev/null", O_RDONLY);
    if (file >= 0 && file <= STDERR_FILENO) {
        failure = "the file it opened took a standard descriptor";
        return StatusBadState;
    }
    close(file);
    return StatusOk;
#else
    return StatusOk;
#endif
}

static Status closeSession(void *context) {
    (void)context;
#if defined(FAILING_CLOSE)
    return StatusBadValue;
#else
    return StatusOk;
#endif
}

/* Past its ASan handler, if any, as a crash in the board's code would end the run. */
static void crashInThirdCall(void) {
#if defined(CRASHING_CALL)
    static int calls;
    if (++calls == 3) {
        signal(SIGSEGV, SIG_DFL);
        raise(SIGSEGV);
    }
#endif
}

#if defined(ROUNDING_GAINS)
enum { volumeSize = 8, channels = 12 };
static uint8_t volumes[channels][volumeSize];

static uint32_t wordAt(const void *bytes, size_t offset) {
    uint32_t word;
    memcpy(&word, (const uint8_t *)bytes + offset, sizeof word);
    return word;
}

/* The channel's entry, or null for another property or a channel past the last. */
static uint8_t *volumeOf(uint32_t propertyId, const void *value, uint32_t size) {
    const uint32_t channel = value != NULL && size == volumeSize ? wordAt(value, 0) : channels;
    return propertyId == 4193 && channel < channels ? volumes[channel] : NULL;
}
#endif

/* An engine that has no output configuration and reads 0 everywhere else. */
#if !defined(NO_SET_PROPERTY)
static Status setProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size) {
    (void)context, (void)moduleId, (void)propertyId, (void)value, (void)size;
    crashInThirdCall();
#if defined(ROUNDING_GAINS)
    uint8_t *volume = volumeOf(propertyId, value, size);
    if (volume != NULL) {
        const uint32_t gain = (wordAt(value, 4) + 0x8000u) & 0xFFFF0000u;
        memcpy(volume, value, 4);
        memcpy(volume + 4, &gain, sizeof gain);
    }
#endif
    return StatusOk;
}
#endif

static Status getProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                          uint32_t size) {
    (void)context, (void)moduleId;
    crashInThirdCall();
    if (propertyId == 4217) {
        return StatusNoCurrentValue;
    }
#if defined(ROUNDING_GAINS)
    const uint8_t *volume = volumeOf(propertyId, value, size);
    if (volume != NULL) {
        memcpy(value, volume, volumeSize);
        return StatusOk;
    }
#endif
#if defined(WRITE_ONLY)
    if (propertyId != 4176 && propertyId != 4179 && propertyId != 4199 && propertyId != 4181) {
        return StatusBadParameter;
    }
#endif
    memset(value, 0, size);
    return StatusOk;
}

static const char *failureText(void) {
    return failure;
}

#if defined(ABSOLUTE_DESCRIPTOR)
/* The symbol names an address, not an object of this library. */
__asm__(".globl outports_audio_backend\n\t.set outports_audio_backend, 0x1000");
/* The functions stay in use through a descriptor of another name. */
OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend some_other_name = {
#elif defined(NO_DESCRIPTOR)
OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend some_other_name = {
#else
OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend outports_audio_backend = {
#endif
#if defined(WRONG_VERSION)
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION + 1,
#else
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION,
#endif
    "test backend",
    openSession,
    closeSession,
#if defined(NO_SET_PROPERTY)
    NULL,
#else
    setProperty,
#endif
    getProperty,
    failureText,
};
