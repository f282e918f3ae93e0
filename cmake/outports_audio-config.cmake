# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# find_package(outports_audio): the package OutportsAudio, under the name of
# the library.
include("${CMAKE_CURRENT_LIST_DIR}/../OutportsAudio/OutportsAudioConfig.cmake")
