// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The file layer's one write to a file. It is a library of its own so that a
// test build of the tool can link a double in its place (a full disk, a run
// killed in the middle of a save) without any switch in the shipped tool.
#ifndef OUTPORTS_AUDIO_REFHOST_FILES_FILE_WRITE_H
#define OUTPORTS_AUDIO_REFHOST_FILES_FILE_WRITE_H

#include <cstddef>

namespace refhost {

// Writes all size bytes of data to descriptor, going on after a signal or a
// short write. False, with errno set, when the system refuses.
bool writeAll(int descriptor, const char *data, std::size_t size);

} // namespace refhost

#endif
