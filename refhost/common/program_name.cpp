// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "common/program_name.h"

#include "outports_audio.h"

namespace refhost {

std::string versionText() {
    return std::to_string(OUTPORTS_AUDIO_VERSION_MAJOR) + "." +
           std::to_string(OUTPORTS_AUDIO_VERSION_MINOR) + "." +
           std::to_string(OUTPORTS_AUDIO_VERSION_PATCH);
}

} // namespace refhost
