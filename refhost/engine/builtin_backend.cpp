// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/builtin_backend.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine_state_file.h"
#include "engine/read_only_state.h"
#include "engine/simulated_engine.h"
#include "engine/state_file_session.h"

namespace refhost {
namespace {

struct BuiltinSession {
    SimulatedEngine engine;
    std::optional<StateFileSession> state; // none: nothing is loaded or saved
};

// The tool is one thread and makes one session: the text of the last failure
// can live here, as the interface lets a backend do.
std::string lastFailure;

BuiltinSession &sessionOf(uintptr_t context) {
    return *reinterpret_cast<BuiltinSession *>(context);
}

Status openSession(const char *argument, void **context) {
    try {
        auto session = std::make_unique<BuiltinSession>();
        if (argument[0] != '\0') {
            // Checked, locked and loaded here, before anything is applied.
            session->state.emplace(StateFileSession::open(argument));
            session->engine.load(session->state->loaded());
        }
        *context = session.release();
        return StatusOk;
    } catch (const std::exception &error) {
        lastFailure = error.what();
        return StatusBadValue;
    } catch (...) {
        lastFailure = "an unknown exception";
        return StatusBadValue;
    }
}

Status openReadOnly(const char *argument, void **context) {
    try {
        auto session = std::make_unique<BuiltinSession>();
        if (argument[0] != '\0') {
            session->engine.load(readStateFile(argument));
        }
        *context = session.release();
        return StatusOk;
    } catch (const std::exception &error) {
        lastFailure = error.what();
        return StatusBadValue;
    }
}

// What Apply wrote before a failure stays in the engine, so it is saved too.
// Freeing the session releases the state file's lock.
Status closeSession(void *context) {
    const std::unique_ptr<BuiltinSession> session(static_cast<BuiltinSession *>(context));
    try {
        if (session->state && !session->state->save(session->engine.values(), &lastFailure)) {
            return StatusBadValue;
        }
        return StatusOk;
    } catch (const std::exception &error) {
        lastFailure = error.what();
        return StatusBadValue;
    } catch (...) {
        lastFailure = "an unknown exception";
        return StatusBadValue;
    }
}

// No exception may cross Apply, which calls these two, nor a C backend that
// delegates to this one: out of memory is a failed call.
Status setProperty(uintptr_t context, uint32_t module, uint32_t property, const void *value,
                   uint32_t size) {
    try {
        return sessionOf(context).engine.set(module, property, static_cast<const uint8_t *>(value),
                                             size);
    } catch (...) {
        return StatusBadParameter;
    }
}

Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                   uint32_t size) {
    try {
        return sessionOf(context).engine.get(module, property, static_cast<uint8_t *>(value), size);
    } catch (...) {
        return StatusBadParameter;
    }
}

const char *failureText() {
    return lastFailure.c_str();
}

const OutportsAudioBackend builtin = {
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION,
    "simulated engine",
    openSession,
    closeSession,
    setProperty,
    getProperty,
    failureText,
};

const OutportsAudioBackend builtinReadOnly = {
    OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION,
    "simulated engine",
    openReadOnly,
    closeSession, // a session without a state file saves nothing
    setProperty,
    getProperty,
    failureText,
};

} // namespace

const OutportsAudioBackend &builtinBackend() {
    return builtin;
}

const OutportsAudioBackend &builtinReadOnlyBackend() {
    return builtinReadOnly;
}

} // namespace refhost
