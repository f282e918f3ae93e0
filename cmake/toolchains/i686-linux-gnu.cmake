# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# 32-bit x86 (Debian i386).
set(OUTPORTS_AUDIO_TARGET_TRIPLET i686-linux-gnu)
set(OUTPORTS_AUDIO_TARGET_PROCESSOR i686)
set(OUTPORTS_AUDIO_TARGET_QEMU qemu-i386)
set(OUTPORTS_AUDIO_TARGET_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
