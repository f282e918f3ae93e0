// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Doubles linked only into outports-audio-test-seams, so that the tests reach
// what a user meets only by chance, as any user and under an emulator, and
// the shipped tool has no such switch.
//
// The file layer's one write, for a failed or interrupted save; the
// recorder that --record preloads, the build tree's, which the tests reach
// before anything is installed.
// OUTPORTS_AUDIO_TEST_SAVE says what a write does:
//   "full"    fails as on a full disk (ENOSPC), before writing anything;
//   "killed"  writes half of its bytes, then the run is killed (SIGKILL);
//   "nomemory" finds no memory, as a save may when the system has none left;
//   unset     writes, as the real one does.
//
// The watchdog's limit, for a slow call without a test that waits a second:
// OUTPORTS_AUDIO_TEST_SLOW_CALL_MS, in milliseconds; unset, one second.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

#include "actions/record_host.h"
#include "files/file_write.h"
#include "run/slow_call_limit.h"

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

std::chrono::milliseconds slowCallLimit() {
    const char *limit = std::getenv("OUTPORTS_AUDIO_TEST_SLOW_CALL_MS");
    if (limit == nullptr) {
        return std::chrono::seconds(1);
    }
    return std::chrono::milliseconds(std::strtol(limit, nullptr, 10));
}

} // namespace refhost
