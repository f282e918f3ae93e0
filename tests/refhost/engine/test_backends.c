/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * Backends that go wrong in one way each, for the load-error tests; built once
 * per variant: NO_DESCRIPTOR, WRONG_VERSION, REFUSING_OPEN, FAILING_CLOSE.
 */
#include <stddef.h>
#include <string.h>

#include "outports_audio_backend.h"

static int session;

static Status openSession(const char *argument, void **context) {
    (void)argument;
    *context = &session;
#if defined(REFUSING_OPEN)
    return 1234;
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

/* An engine that has no output configuration and reads 0 everywhere else. */
static Status setProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size) {
    (void)context, (void)moduleId, (void)propertyId, (void)value, (void)size;
    return StatusOk;
}

static Status getProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                          uint32_t size) {
    (void)context, (void)moduleId;
    if (propertyId == 4217) {
        return StatusNoCurrentValue;
    }
    memset(value, 0, size);
    return StatusOk;
}

static const char *failureText(void) {
    return "no board answers";
}

#if defined(NO_DESCRIPTOR)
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
    setProperty,
    getProperty,
    failureText,
};
