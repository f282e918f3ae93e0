// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/file_write.h"

#include <cerrno>

#include <unistd.h>

namespace refhost {

// A signal caught with SA_RESTART restarts a write that wrote nothing; one
// that wrote some bytes returns their count, and the loop goes on from there.
// Without SA_RESTART, EINTR means nothing was written: the same write again.
// A write that takes no byte and gives no error would loop for ever: it is
// taken for a full disk.
bool writeAll(int descriptor, const char *data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            errno = written == 0 ? ENOSPC : errno;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace refhost
