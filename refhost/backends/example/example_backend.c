/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * An example backend for outports-audio, to copy. It needs only the two
 * installed headers, libc and libdl:
 *
 *     cc -shared -fPIC -o example_backend.so example_backend.c -ldl
 *     outports-audio --backend ./example_backend.so:./board.so:ARGUMENT -SPDIF c
 *
 * It logs every call to standard error and passes it on to the backend named
 * in its argument (INNER.so[:INNER_ARGUMENT]), which it loads as the tool
 * does. For a board of your own, keep the shape: open the SDK's session in
 * open, end it in close, and call the SDK's property write and read where
 * setProperty and getProperty call the inner backend.
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "outports_audio_backend.h"

/* Everything one run needs, made by open and freed by close. */
typedef struct Session {
    void *library;                     /* the inner backend's shared object */
    const OutportsAudioBackend *inner; /* its descriptor */
    void *innerContext;                /* what its open gave */
} Session;

/* The tool calls a backend from one thread, one call at a time. */
static char lastFailure[512];

/* Keeps the reason for the tool's message and frees what open had made. */
static Status fail(Session *session, Status status, const char *what, const char *why) {
    snprintf(lastFailure, sizeof lastFailure, "%s%s%.400s", what, why && why[0] ? ": " : "",
             why ? why : "");
    if (session->library != NULL) {
        dlclose(session->library);
    }
    free(session);
    return status;
}

static const char *innerFailure(const Session *session) {
    return session->inner->failureText ? session->inner->failureText() : NULL;
}

/* Logs text as the tool shows a text from outside: printable ASCII as it is,
 * every other byte (controls, and UTF-8 past ASCII) as \xHH, so that an
 * argument cannot drive the terminal. */
static void logShown(const char *text) {
    for (const unsigned char *at = (const unsigned char *)text; *at != '\0'; ++at) {
        if (*at >= 0x20 && *at < 0x7F && *at != '\\' && *at != '"') {
            fputc(*at, stderr);
        } else {
            fprintf(stderr, "\\x%02x", *at);
        }
    }
}

/* As the tool does, a name without a slash is a file in the current folder,
 * not a library searched for on the library path. */
static Status openSession(const char *argument, void **context) {
    Session *session = calloc(1, sizeof *session);
    if (session == NULL) {
        snprintf(lastFailure, sizeof lastFailure, "out of memory");
        return StatusBadParameter;
    }
    const char *colon = strchr(argument, ':');
    const int length = (int)(colon ? (size_t)(colon - argument) : strlen(argument));
    char path[4096];
    if (length == 0 || length > (int)sizeof path - 3) {
        return fail(session, StatusBadParameter, "the argument names no inner backend", NULL);
    }
    const char *folder = memchr(argument, '/', (size_t)length) ? "" : "./";
    snprintf(path, sizeof path, "%s%.*s", folder, length, argument);

    session->library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (session->library == NULL) {
        return fail(session, StatusBadParameter, "inner backend not loaded", dlerror());
    }
    session->inner = dlsym(session->library, OUTPORTS_AUDIO_BACKEND_SYMBOL);
    if (session->inner == NULL ||
        session->inner->interfaceVersion != OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION) {
        return fail(session, StatusBadParameter, "no inner backend of this interface in", path);
    }
    const Status status = session->inner->open(colon ? colon + 1 : "", &session->innerContext);
    if (status != StatusOk) {
        return fail(session, status, "inner backend refused to open", innerFailure(session));
    }
    fprintf(stderr, "example backend: open \"");
    logShown(argument);
    fprintf(stderr, "\" (");
    logShown(session->inner->name);
    fprintf(stderr, ")\n");
    *context = session;
    return StatusOk;
}

static Status closeSession(void *context) {
    Session *session = context;
    const Status status = session->inner->close(session->innerContext);
    fprintf(stderr, "example backend: close -> %u\n", (unsigned)status);
    if (status != StatusOk) {
        return fail(session, status, "inner backend failed to close", innerFailure(session));
    }
    dlclose(session->library);
    free(session);
    return StatusOk;
}

static Status setProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size) {
    const Session *session = (const Session *)context;
    /* On a board: the SDK's write of the property. */
    const Status status = session->inner->setProperty((uintptr_t)session->innerContext, moduleId,
                                                      propertyId, value, size);
    fprintf(stderr, "example backend: set module %u property %u size %u -> %u\n",
            (unsigned)moduleId, (unsigned)propertyId, (unsigned)size, (unsigned)status);
    return status;
}

static Status getProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                          uint32_t size) {
    const Session *session = (const Session *)context;
    /* On a board: the SDK's read of the property. */
    const Status status = session->inner->getProperty((uintptr_t)session->innerContext, moduleId,
                                                      propertyId, value, size);
    fprintf(stderr, "example backend: get module %u property %u size %u -> %u\n",
            (unsigned)moduleId, (unsigned)propertyId, (unsigned)size, (unsigned)status);
    return status;
}

static const char *failureText(void) {
    return lastFailure;
}

/* The one symbol the tool looks for; the export macro keeps it visible when
 * the rest is built with hidden visibility. */
OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend outports_audio_backend = {
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION,
    "example logging backend",
    openSession,
    closeSession,
    setProperty,
    getProperty,
    failureText,
};
