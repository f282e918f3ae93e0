// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The engine behind the trace: the built-in simulated engine, or a board's
// backend loaded from a shared object (outports_audio_backend.h).
#ifndef OUTPORTS_AUDIO_REFHOST_BACKEND_H
#define OUTPORTS_AUDIO_REFHOST_BACKEND_H

#include <stdexcept>
#include <string>

#include "common/refusal.h"
#include "outports_audio.h"
#include "outports_audio_backend.h"

namespace refhost {

// What --backend FILE[:ARGUMENT] and --state chose. An empty path is the
// built-in engine, whose argument is the state file.
struct BackendChoice {
    std::string path;
    std::string argument;
    // Only reads follow (--get, --dump): the built-in engine reads its state
    // file without the lock and saves nothing. A loaded backend is opened as
    // for Apply; what it does with its argument is its own.
    bool readOnly = false;
    // The engine Apply configures (--engine): the built-in engine prepares
    // its state file's save for what Apply may add on it.
    int32_t engine = 0;
};

// A backend's close failed after Apply: what the engine holds may be lost.
class BackendCloseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Backend {
  public:
    // Loads and opens the chosen backend; throws Refusal.
    explicit Backend(const BackendChoice &choice);
    // Closes a session that close() did not end, and unloads the shared object.
    ~Backend();
    Backend(const Backend &) = delete;
    Backend &operator=(const Backend &) = delete;

    // The backend's property functions with its context, for Apply.
    OutportsAudioPropertyAccess access() const;
    // Ends the session; throws BackendCloseError when the backend reports a failure.
    void close();
    // The descriptor's name, for messages: "simulated engine", "example file store", ...
    std::string name() const { return descriptor_.name != nullptr ? descriptor_.name : ""; }

  private:
    std::string failure(const char *what, Status status) const;

    std::string label_; // how messages name the backend
    void *library_ = nullptr;
    // A copy of the descriptor as it was checked: a backend that changed its
    // own descriptor later (in open, say) cannot hand the tool a null function.
    OutportsAudioBackend descriptor_{};
    void *context_ = nullptr;
    bool open_ = false;
};

} // namespace refhost

#endif
