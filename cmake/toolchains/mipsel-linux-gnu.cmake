# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# 32-bit MIPS, little-endian (Debian mipsel).
set(OUTPORTS_AUDIO_TARGET_TRIPLET mipsel-linux-gnu)
set(OUTPORTS_AUDIO_TARGET_PROCESSOR mipsel)
set(OUTPORTS_AUDIO_TARGET_QEMU qemu-mipsel)
set(OUTPORTS_AUDIO_TARGET_DEBIAN_ARCH mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
