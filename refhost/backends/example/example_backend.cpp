// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// An example backend for outports-audio, written to be copied by a board
// vendor. It logs every call to standard error and passes it on to a store
// kept in a file: the tool's own simulated engine and state file stand in
// for the board here. On a board, replace the two marked calls with the
// SDK's property functions and the session with whatever the SDK needs to
// open and close; the rest stays as it is.
//
//     outports-audio --backend ./liboutports_audio_example_backend.so:board.json -SPDIF c
//
// A backend of your own needs only outports_audio_backend.h and
// outports_audio.h, built as a shared object; this one links the tool's
// simulated engine, which brings the library with it.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine_state_file.h"
#include "outports_audio_backend.h"
#include "simulated_engine.h"
#include "state_file_session.h"

namespace {

// Everything one run needs, made by open and freed by close. On a board: the
// SDK's handle of the audio system.
struct Session {
    refhost::SimulatedEngine engine;
    std::optional<refhost::StateFileSession> store; // from the argument after ":"
};

// The tool calls a backend from one thread, so one text for the last failure
// is enough.
std::string lastFailure;

Session &sessionOf(uintptr_t context) {
    return *reinterpret_cast<Session *>(context);
}

// No exception may leave a function that the tool calls through the C
// interface (Apply, between the tool and the backend, is built without
// them): each one catches and answers with a status instead.
Status openSession(const char *argument, void **context) {
    try {
        auto session = std::make_unique<Session>();
        if (argument[0] != '\0') {
            session->store.emplace(refhost::StateFileSession::open(argument));
            session->engine.load(session->store->loaded());
        }
        std::fprintf(stderr, "example backend: open \"%s\"\n", argument);
        *context = session.release();
        return StatusOk;
    } catch (const std::exception &error) {
        lastFailure = error.what();
        return StatusBadParameter;
    }
}

Status closeSession(void *context) {
    const std::unique_ptr<Session> session(static_cast<Session *>(context));
    try {
        std::fprintf(stderr, "example backend: close\n");
        if (session->store && !session->store->save(session->engine.values(), &lastFailure)) {
            return StatusBadParameter;
        }
        return StatusOk;
    } catch (const std::exception &error) {
        lastFailure = error.what();
        return StatusBadParameter;
    }
}

Status setProperty(uintptr_t context, uint32_t module, uint32_t property, const void *value,
                   uint32_t size) {
    // On a board: the SDK's write of the property.
    Status status = StatusBadParameter;
    try {
        status = sessionOf(context).engine.set(module, property,
                                               static_cast<const uint8_t *>(value), size);
    } catch (const std::exception &) {
        // Out of memory: the write did not happen.
    }
    std::fprintf(stderr, "example backend: set module %u property %u size %u -> %u\n", module,
                 property, size, status);
    return status;
}

Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                   uint32_t size) {
    // On a board: the SDK's read of the property.
    Status status = StatusBadParameter;
    try {
        status =
            sessionOf(context).engine.get(module, property, static_cast<uint8_t *>(value), size);
    } catch (const std::exception &) {
        // Out of memory: nothing was read.
    }
    std::fprintf(stderr, "example backend: get module %u property %u size %u -> %u\n", module,
                 property, size, status);
    return status;
}

const char *failureText() {
    return lastFailure.c_str();
}

} // namespace

// The one symbol the tool looks for. extern "C" keeps its name unmangled;
// the export macro keeps it visible when the rest is built hidden.
extern "C" OUTPORTS_AUDIO_BACKEND_EXPORT const OutportsAudioBackend outports_audio_backend = {
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION,
    "example file store",
    openSession,
    closeSession,
    setProperty,
    getProperty,
    failureText,
};
