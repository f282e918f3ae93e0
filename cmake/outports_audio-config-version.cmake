# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The version of the package OutportsAudio, for find_package(outports_audio).
include("${CMAKE_CURRENT_LIST_DIR}/../OutportsAudio/OutportsAudioConfigVersion.cmake")
