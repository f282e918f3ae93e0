// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One run's use of a --state file: everything that can be checked is checked,
// and everything the save needs is prepared, when it is opened, before
// anything is applied; the file is held locked until the session ends, so
// that concurrent runs on one file take turns and every update survives.
#ifndef OUTPORTS_AUDIO_REFHOST_STATE_FILE_SESSION_H
#define OUTPORTS_AUDIO_REFHOST_STATE_FILE_SESSION_H

#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

#include "engine/engine_state_file.h"
#include "engine/simulated_engine.h"
#include "files/atomic_writer.h"
#include "files/file_reader.h"

namespace refhost {

// A state file larger than this holds no engine state (a full one is a few
// kilobytes); it is refused without being read past it.
constexpr off_t largestStateFile = largestFile;
// How long open() waits for another run to release the file.
constexpr int lockWaitSeconds = 10;

class StateFileSession {
  public:
    // Resolves path once, by descriptor, following symbolic links
    // (resolvePath, which refuses a link planted in a shared folder), so that
    // the file they lead to is the one replaced. Refuses, with Refusal, a
    // target that exists but that a save could not replace (checkReplaceable:
    // no regular file, not writable, another's in a sticky folder,
    // hard-linked; checkRenameable: a mount point, append-only or immutable)
    // and a folder that cannot take a new file, before it makes the lock file.
    // Then takes an exclusive flock on "TARGET.lock" beside it (refusing a lock
    // path that is a symbolic link or no regular file), waiting up to
    // lockWaitSeconds, and under the lock checks the target again, removes the
    // temporaries of killed runs, refuses a file over largestStateFile and a
    // file that does not hold a state, and prepares the save
    // (PreparedReplacement): the temporary, room for the largest state this
    // run can save (on runEngine, the engine Apply configures; a state that
    // this run could push past the size limit is refused), the file's owner,
    // mode and extended attributes. A missing file is an empty state.
    static StateFileSession open(const std::string &path, int32_t runEngine);

    StateFileSession(StateFileSession &&other) noexcept;
    StateFileSession &operator=(StateFileSession &&other) = delete;
    StateFileSession(const StateFileSession &) = delete;
    StateFileSession &operator=(const StateFileSession &) = delete;
    ~StateFileSession(); // drops an unsaved temporary, then releases the lock

    const PropertyStore &loaded() const { return loaded_; }

    // Commits the prepared save with values. False with *failure set when the
    // save fails; the target is then as it was and the temporary file is gone.
    // What could not be kept without failing the save is told on standard
    // error. Once only.
    bool save(const PropertyStore &values, std::string *failure);

  private:
    StateFileSession() = default;

    std::string shownPath_; // as the user gave it, for messages
    int lockDescriptor_ = -1;
    std::optional<PreparedReplacement> save_;
    PropertyStore loaded_;
};

} // namespace refhost

#endif
