/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * outports_audio_backend.h: how outports-audio reaches the audio engine of a
 * board.
 *
 * A backend is a shared object that exports one constant descriptor, an
 * OutportsAudioBackend named outports_audio_backend. The tool loads it with
 *
 *     outports-audio --backend ./libmyboard.so[:ARGUMENT] -SPDIF c ...
 *
 * checks interfaceVersion, calls open(ARGUMENT) once, hands the two property
 * functions to OutportsAudioApplyOptions with the context that open gave, and
 * calls close once after Apply, whatever Apply returned. The tool prints the
 * trace, checks golden traces and injects --fail statuses itself, around
 * the backend: a backend only passes each call on to its engine.
 *
 * All calls come from one thread, one at a time. A backend needs only this
 * header and outports_audio.h; it does not link the library.
 */
#ifndef OUTPORTS_AUDIO_BACKEND_H
#define OUTPORTS_AUDIO_BACKEND_H

#include <stdint.h>

#include "outports_audio.h"

/* The interface described here. A tool refuses a descriptor of any other. */
#define OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION 1u

/* The name of the descriptor that a backend exports. */
#define OUTPORTS_AUDIO_BACKEND_SYMBOL "outports_audio_backend"

/* Gives the descriptor default visibility in a library built with hidden visibility. */
#if defined(__GNUC__)
#define OUTPORTS_AUDIO_BACKEND_EXPORT __attribute__((visibility("default")))
#else
#define OUTPORTS_AUDIO_BACKEND_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OutportsAudioBackend {
    /* OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION of the header the backend was built with. */
    uint32_t interfaceVersion;

    /* A short name for messages ("example file store"); never null. */
    const char *name;

    /*
     * Prepares the engine. argument is the text after the first ":" of
     * --backend, or "" when there is none; never null. On StatusOk *context
     * holds what the other three functions receive. Any other status refuses
     * the backend: the tool reports it (with failureText, when given), applies
     * nothing, does not call close and exits with status 2.
     */
    Status (*open)(const char *argument, void **context);

    /*
     * Ends the session that open began: save, release, free. Called once
     * after Apply, also when Apply failed. A status other than StatusOk is
     * reported: what the engine holds may then not have been kept.
     */
    Status (*close)(void *context);

    /*
     * The library's property functions (OutportsAudioPropertyAccess), with
     * the context from open as the context word. They must answer
     * StatusNoCurrentValue for a read of property 4217 before one was
     * written, and may return any other status for a failure: the library
     * passes it back unchanged.
     *
     * The tool's own reads (--get, --dump, --verify) also come through
     * getProperty, always at the property's full payload size. For a property
     * whose payload names its own index, the tool places that index in the
     * buffer before the read, and zeros in the rest: the channel in bytes 0
     * to 3 of 4193, the GPIO number in bytes 0 to 3 of 4001 (module 2), the
     * selector (RClkOut pin + 8) in bytes 0 to 3 of 4389 and 4397 (module
     * 43). A backend whose engine keeps one value per index answers with the
     * value of that index. This is the tool's convention only: the library
     * never reads these properties.
     */
    Status (*setProperty)(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size);
    Status (*getProperty)(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                          uint32_t size);

    /*
     * May be null. Why the last open or close failed, in words, for the
     * tool's message; valid until the next call of the backend.
     */
    const char *(*failureText)(void);
} OutportsAudioBackend;

#ifdef __cplusplus
}
#endif

#endif
