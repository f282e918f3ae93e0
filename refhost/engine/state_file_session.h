// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One run's use of a --state file: everything that can be checked is checked
// when it is opened, before anything is applied, and the file is held locked
// until the session ends, so that concurrent runs on one file take turns and
// every update survives.
#ifndef OUTPORTS_AUDIO_REFHOST_STATE_FILE_SESSION_H
#define OUTPORTS_AUDIO_REFHOST_STATE_FILE_SESSION_H

#include <string>
#include <sys/types.h>

#include "engine/engine_state_file.h"
#include "engine/simulated_engine.h"
#include "files/file_reader.h"

namespace refhost {

// A state file larger than this holds no engine state (a full one is a few
// kilobytes); it is refused without being read past it.
constexpr off_t largestStateFile = largestFile;
// How long open() waits for another run to release the file.
constexpr int lockWaitSeconds = 10;
// Test-only: when set to a non-empty text, every save fails as if the disk
// were full, so that the tests can reach that path without a full disk.
constexpr const char *failSaveVariable = "OUTPORTS_AUDIO_TEST_FAIL_SAVE";

class StateFileSession {
  public:
    // Resolves path once, following symbolic links, so that the file they
    // lead to is the one replaced. Refuses, with StateFileError, a target that
    // exists but is no regular file or cannot be written (no write bit for
    // anyone, or no write access for this process) and a folder that cannot
    // take a new file, before it makes the lock file. Then takes an exclusive
    // flock on "TARGET.lock" beside it (refusing a lock path that is a
    // symbolic link or no regular file), waiting up to lockWaitSeconds, and
    // under the lock refuses a file over largestStateFile and a file that does
    // not hold a state. A missing file is an empty state.
    static StateFileSession open(const std::string &path);

    StateFileSession(StateFileSession &&other) noexcept;
    StateFileSession &operator=(StateFileSession &&other) noexcept;
    StateFileSession(const StateFileSession &) = delete;
    StateFileSession &operator=(const StateFileSession &) = delete;
    ~StateFileSession(); // releases the lock

    const PropertyStore &loaded() const { return loaded_; }

    // Replaces the target with values: a temporary file in the target's
    // folder with the target's mode (and its owner and group where this
    // process may set them), fsync, rename over the target, fsync of the
    // folder. False with *failure set when any step fails; the target is then
    // as it was and the temporary file is gone.
    bool save(const PropertyStore &values, std::string *failure);

  private:
    StateFileSession() = default;

    std::string shownPath_; // as the user gave it, for messages
    std::string target_;
    std::string folder_;
    int lockDescriptor_ = -1;
    bool existed_ = false;
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    PropertyStore loaded_;
};

} // namespace refhost

#endif
