// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Doubles linked only into outports-audio-test-seams. The file layer's one
// write, so that the tests reach a failed or interrupted save as any user and
// under an emulator, and the shipped tool has no such switch.
// And the recorder that --record preloads: the build tree's, which the tests
// reach before anything is installed. OUTPORTS_AUDIO_TEST_SAVE says what a write does:
//   "full"    fails as on a full disk (ENOSPC), before writing anything;
//   "killed"  writes half of its bytes, then the run is killed (SIGKILL);
//   "nomemory" finds no memory, as a save may when the system has none left;
//   unset     writes, as the real one does.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

#include "actions/record_host.h"
#include "files/file_write.h"

namespace refhost {
namespace {

bool writeEverything(int descriptor, const char *data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(descriptor, data + done, size - done);
        if (written < 0 && errno != EINTR) {
            return false;
        }
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    return true;
}

} // namespace

const char *recorderLibraryPath() {
    return OUTPORTS_AUDIO_TEST_RECORDER;
}

bool writeAll(int descriptor, const char *data, std::size_t size) {
    const char *behaviour = std::getenv("OUTPORTS_AUDIO_TEST_SAVE");
    if (behaviour != nullptr && std::strcmp(behaviour, "full") == 0) {
        errno = ENOSPC;
        return false;
    }
    if (behaviour != nullptr && std::strcmp(behaviour, "nomemory") == 0) {
        throw std::bad_alloc();
    }
    if (behaviour != nullptr && std::strcmp(behaviour, "killed") == 0) {
        if (writeEverything(descriptor, data, size / 2)) {
            std::raise(SIGKILL);
        }
        return false;
    }
    return writeEverything(descriptor, data, size);
}

} // namespace refhost
