/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * Backends that go wrong in one way each, for the load-error, trace and read
 * tests; built once per variant: NO_DESCRIPTOR, WRONG_VERSION, REFUSING_OPEN,
 * FAILING_CLOSE, NO_SET_PROPERTY, ABSOLUTE_DESCRIPTOR (the descriptor symbol
 * is an address in no object), MISALIGNED_DESCRIPTOR (the symbol lies one
 * byte into a descriptor), CRASHING_CALL (a SIGSEGV in the third property
 * call), OPENING_A_FILE (open refuses when the file it opens gets one of
 * descriptors 0 to 2, as a backend's log would), FORGETFUL (keeps nothing:
 * every read answers zeros, as all the others do), WRITE_ONLY (answers only
 * the reads that Apply makes), ROUNDING_GAINS (keeps each channel's volume
 * with its gain rounded to the top 16 bits, as a register of 16 bits would)
 * NO_CLOSE and NO_GET_PROPERTY (the descriptor lacks that function),
 * UNRESOLVED_SYMBOL (its writes call a board function that no library loaded
 * defines, which only a lazy binding would let it load with; its name holds a
 * control sequence, which the loader's message repeats) and
 * SIGNAL_HANDSHAKE (below).
 */
#include <fcntl.h>
#include <signal.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "outports_audio_backend.h"

static int session;

#if defined(SIGNAL_HANDSHAKE)
/*
 * The engine of the signal tests: a real one, the simulated backend module,
 * with a handshake in one of its calls instead of a sleep. The argument is
 *
 *     CALL:READY:GO:LOG:INNER[:INNER_ARGUMENT]
 *
 * In its CALLth property call (from 1; 0 for close) it writes a byte on the
 * pipe descriptor READY and waits for one on GO (or for GO's end), so that
 * the test sends its signal, or closes its reader, while that call is in the
 * engine. Every call and the close are logged to the file LOG as the engine
 * received them ("set 27 4193 0300000000000008", "get 27 4176", "close"),
 * before they are passed on to INNER, loaded as the tool loads a backend,
 * with INNER_ARGUMENT.
 */
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

static long blockAt = -1;
static int ready = -1;
static int go = -1;
static char logPath[4096];
static void *innerLibrary;
static const OutportsAudioBackend *inner;
static void *innerContext;
static long calls;
static char handshakeFailure[256] = "no board answers";

/* The text up to the next ':' (or the end) into field; the rest after it. */
static const char *nextField(const char *text, char *field, size_t size) {
    const char *colon = strchr(text, ':');
    const size_t length = colon != NULL ? (size_t)(colon - text) : strlen(text);
    if (length >= size) {
        return NULL;
    }
    memcpy(field, text, length);
    field[length] = '\0';
    return colon != NULL ? colon + 1 : text + length;
}

static Status refuse(const char *why) {
    snprintf(handshakeFailure, sizeof handshakeFailure, "%s", why);
    return StatusBadParameter;
}

static void logLine(const char *line) {
    const int file = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file >= 0) {
        ssize_t written = write(file, line, strlen(line));
        (void)written;
        close(file);
    }
}

/* The wait on GO is a board's blocking read that, as many an SDK's, does not
 * retry EINTR: only the tool's SA_RESTART lets a signal leave it waiting.
 * Nonzero when a signal cut it short; the call then answers StatusBadState
 * and never reaches INNER. */
static int handshake(void) {
    char byte = 'r';
    while (write(ready, &byte, 1) < 0 && errno == EINTR) {
    }
    return read(go, &byte, 1) < 0 && errno == EINTR;
}

static int logCall(int isWrite, uint32_t moduleId, uint32_t propertyId, const void *value,
                   uint32_t size) {
    char line[512];
    int length = snprintf(line, sizeof line, "%s %u %u", isWrite ? "set" : "get",
                          (unsigned)moduleId, (unsigned)propertyId);
    if (isWrite) {
        length += snprintf(line + length, sizeof line - (size_t)length, " ");
        for (uint32_t i = 0; i < size && length < (int)sizeof line - 4; ++i) {
            length += snprintf(line + length, sizeof line - (size_t)length, "%02x",
                               ((const unsigned char *)value)[i]);
        }
    }
    snprintf(line + length, sizeof line - (size_t)length, "\n");
    logLine(line);
    return ++calls == blockAt && handshake();
}

static Status openHandshake(const char *argument, void **context) {
    char field[4096];
    const char *rest = argument;
    long numbers[3];
    for (int i = 0; i < 3; ++i) {
        char *end = NULL;
        rest = nextField(rest, field, sizeof field);
        if (rest == NULL || field[0] == '\0') {
            return refuse("the argument is no CALL:READY:GO:LOG:INNER[:INNER_ARGUMENT]");
        }
        numbers[i] = strtol(field, &end, 10);
        if (*end != '\0') {
            return refuse("CALL, READY and GO are numbers");
        }
    }
    blockAt = numbers[0];
    ready = (int)numbers[1];
    go = (int)numbers[2];
    rest = nextField(rest, logPath, sizeof logPath);
    char innerPath[4096];
    rest = rest != NULL ? nextField(rest, innerPath, sizeof innerPath) : NULL;
    if (rest == NULL || logPath[0] == '\0' || innerPath[0] == '\0') {
        return refuse("the argument names no LOG and INNER");
    }
    innerLibrary = dlopen(innerPath, RTLD_NOW | RTLD_LOCAL);
    inner = innerLibrary != NULL ? dlsym(innerLibrary, OUTPORTS_AUDIO_BACKEND_SYMBOL) : NULL;
    if (inner == NULL) {
        return refuse("the inner backend does not load");
    }
    *context = &session;
    return inner->open(rest, &innerContext);
}
#endif

#if defined(REFUSING_OPEN)
/* A text that would drive the terminal if it were printed as it is. */
static const char *failure = "no board answers\x1b[2J\xf5\x9b\x9b";
#else
static const char *failure = "no board answers";
#endif

#if defined(NULLING_IN_OPEN)
/* Its descriptor, which its open changes after the tool has checked it. */
OUTPORTS_AUDIO_BACKEND_EXPORT extern OutportsAudioBackend outports_audio_backend;
#endif

#if defined(UNRESOLVED_SYMBOL)
/* The GNU assembler takes a symbol with a control in it only in quotes,
 * which clang, writing the object itself, would keep in the name. */
#if defined(__clang__)
void boardSdkReset(void) __asm__("boardSdkReset\x1b[2J");
#else
void boardSdkReset(void) __asm__("\"boardSdkReset\x1b[2J\"");
#endif
#endif

static Status openSession(const char *argument, void **context) {
#if defined(SIGNAL_HANDSHAKE)
    return openHandshake(argument, context);
#endif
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
#elif defined(NULLING_IN_OPEN)
    outports_audio_backend.setProperty = NULL;
    outports_audio_backend.getProperty = NULL;
    return StatusOk;
#elif defined(RESETTING_OUTPUT_SIGNALS)
    /* As a board SDK's start-up may: the default action back for both. */
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    return StatusOk;
#else
    return StatusOk;
#endif
}

static Status closeSession(void *context) {
    (void)context;
#if defined(SIGNAL_HANDSHAKE)
    logLine("close\n");
    if (blockAt == 0 && handshake()) {
        return StatusBadState;
    }
    return inner->close(innerContext);
#endif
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
#elif defined(EXITING_CALL)
    /* As a board library that gives up on an error it cannot report. */
    static int calls;
    if (++calls == 3) {
        exit(0);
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
#if defined(UNRESOLVED_SYMBOL)
    boardSdkReset();
#endif
#if defined(SIGNAL_HANDSHAKE)
    if (logCall(1, moduleId, propertyId, value, size)) {
        return StatusBadState;
    }
    return inner->setProperty((uintptr_t)innerContext, moduleId, propertyId, value, size);
#endif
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
#if defined(SIGNAL_HANDSHAKE)
    if (logCall(0, moduleId, propertyId, value, size)) {
        return StatusBadState;
    }
    return inner->getProperty((uintptr_t)innerContext, moduleId, propertyId, value, size);
#endif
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
#if defined(NO_CLOSE)
    (void)closeSession; /* left out of the descriptor */
#elif defined(NO_GET_PROPERTY)
    (void)getProperty;
#endif
#if defined(SIGNAL_HANDSHAKE)
    if (inner != NULL && inner->failureText != NULL) {
        return inner->failureText();
    }
    return handshakeFailure;
#endif
    return failure;
}

#if defined(ABSOLUTE_DESCRIPTOR)
/* The symbol names an address, not an object of this library. */
__asm__(".globl outports_audio_backend\n\t.set outports_audio_backend, 0x1000");
/* The functions stay in use through a descriptor of another name. */
OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend some_other_name = {
#elif defined(MISALIGNED_DESCRIPTOR)
/* Inside the library's own data, but at no address a descriptor can have. */
__asm__(".globl outports_audio_backend\n\t.set outports_audio_backend, some_other_name + 1");
OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend some_other_name = {
#elif defined(NO_DESCRIPTOR)
OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend some_other_name = {
#elif defined(NULLING_IN_OPEN)
OUTPORTS_AUDIO_BACKEND_EXPORT OutportsAudioBackend outports_audio_backend = {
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
#if defined(NO_CLOSE)
    NULL,
#else
    closeSession,
#endif
#if defined(NO_SET_PROPERTY)
    NULL,
#else
    setProperty,
#endif
#if defined(NO_GET_PROPERTY)
    NULL,
#else
    getProperty,
#endif
    failureText,
};
