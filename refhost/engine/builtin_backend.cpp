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
// can live here, as the interface lets a backend do, and so can the engine
// that the run configures, which the interface has no place for.
std::string lastFailure;
int32_t engineOfTheRun = 0;

BuiltinSession &sessionOf(uintptr_t context) {
    return *reinterpret_cast<BuiltinSession *>(context);
}

// Keeps a failure's text where text points, when it points anywhere.
void keep(std::string *text, const char *what) noexcept {
    if (text == nullptr) {
        return;
    }
    try {
        *text = what;
    } catch (...) {
        text->clear(); // no memory for the text: the status alone tells
    }
}

// Runs call and answers its status. No exception may cross Apply, which calls
// the property functions, nor a C backend that delegates to this one: an
// exception, out of memory included, answers failed instead, and its text is
// kept in *text when text is given.
template <typename Call> Status answerOf(Call call, Status failed, std::string *text) noexcept {
    try {
        return call();
    } catch (const std::exception &error) {
        keep(text, error.what());
    } catch (...) {
        keep(text, "an unknown exception");
    }
    return failed;
}

// A new session, with argument's state file, if it names one, given to load.
template <typename Load> Status openWith(const char *argument, void **context, Load load) {
    return answerOf(
        [&] {
            auto session = std::make_unique<BuiltinSession>();
            if (argument[0] != '\0') {
                load(*session, argument);
            }
            *context = session.release();
            return Status{StatusOk};
        },
        StatusBadValue, &lastFailure);
}

Status openSession(const char *argument, void **context) {
    return openWith(argument, context, [](BuiltinSession &session, const char *path) {
        // Checked, locked and loaded here, before anything is applied.
        session.state.emplace(StateFileSession::open(path, engineOfTheRun));
        session.engine.load(session.state->loaded());
    });
}

Status openReadOnly(const char *argument, void **context) {
    return openWith(argument, context, [](BuiltinSession &session, const char *path) {
        session.engine.load(readStateFile(path));
    });
}

// What Apply wrote before a failure stays in the engine, so it is saved too.
// Freeing the session releases the state file's lock.
Status closeSession(void *context) {
    const std::unique_ptr<BuiltinSession> session(static_cast<BuiltinSession *>(context));
    return answerOf(
        [&] {
            const bool saved =
                !session->state || session->state->save(session->engine.values(), &lastFailure);
            return Status{saved ? StatusOk : StatusBadValue};
        },
        StatusBadValue, &lastFailure);
}

Status setProperty(uintptr_t context, uint32_t module, uint32_t property, const void *value,
                   uint32_t size) {
    return answerOf(
        [&] {
            return sessionOf(context).engine.set(module, property,
                                                 static_cast<const uint8_t *>(value), size);
        },
        StatusBadParameter, nullptr);
}

Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                   uint32_t size) {
    return answerOf(
        [&] {
            return sessionOf(context).engine.get(module, property, static_cast<uint8_t *>(value),
                                                 size);
        },
        StatusBadParameter, nullptr);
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

void prepareBuiltinBackendFor(int32_t engine) {
    engineOfTheRun = engine;
}

const OutportsAudioBackend &builtinBackend() {
    return builtin;
}

const OutportsAudioBackend &builtinReadOnlyBackend() {
    return builtinReadOnly;
}

} // namespace refhost
