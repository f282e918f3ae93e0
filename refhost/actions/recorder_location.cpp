// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The installed recorder, alone in its file, so that the tool's test build
// can put the build tree's in its place.
#include "actions/record_host.h"

namespace refhost {

const char *recorderLibraryPath() {
    return OUTPORTS_AUDIO_RECORDER_PATH;
}

} // namespace refhost
