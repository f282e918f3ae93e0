/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * A backend whose texts are whatever its argument says, for the escaping
 * table: "WHAT:TEXT", where WHAT is
 *   name    the backend's name becomes TEXT, and every write answers
 *           StatusBadValue, so that Apply fails and its message names it;
 *   refuse  open refuses, with TEXT as its failure text;
 *   close   close fails, with TEXT as its failure text.
 * Reads answer zeros, and 4217 StatusNoCurrentValue, as an engine at boot.
 */
#include <stddef.h>
#include <string.h>

#include "outports_audio_backend.h"

static int session;
static char shownName[512] = "escaping test backend";
static char failure[512];
static int failsClose;

static int startsWith(const char *text, const char *prefix) {
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

static void copy(char *to, size_t size, const char *text) {
    strncpy(to, text, size - 1);
    to[size - 1] = '\0';
}

static Status openSession(const char *argument, void **context) {
    *context = &session;
    if (startsWith(argument, "name:")) {
        copy(shownName, sizeof shownName, argument + strlen("name:"));
    } else if (startsWith(argument, "refuse:")) {
        copy(failure, sizeof failure, argument + strlen("refuse:"));
        return StatusBadValue;
    } else if (startsWith(argument, "close:")) {
        copy(failure, sizeof failure, argument + strlen("close:"));
        failsClose = 1;
    }
    return StatusOk;
}

static Status closeSession(void *context) {
    (void)context;
    return failsClose ? StatusBadValue : StatusOk;
}

static Status setProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size) {
    (void)context, (void)moduleId, (void)propertyId, (void)value, (void)size;
    return strcmp(shownName, "escaping test backend") == 0 ? StatusOk : StatusBadValue;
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
    return failure;
}

OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend outports_audio_backend = {
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION,
    shownName,
    openSession,
    closeSession,
    setProperty,
    getProperty,
    failureText,
};
