// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/file_write.h"

#include <cerrno>

#include <unistd.h>

namespace refhost {

bool writeAll(int descriptor, const char *data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(descriptor, data + done, size - done);
        if (written < 0 && errno != EINTR) {
            return false;
        }
        // An interrupted write returns -1 and adds nothing, so the same bytes are tried again.
        // After 3 of 10 bytes, the next call gets the remaining 7.
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    return true;
}

} // namespace refhost
