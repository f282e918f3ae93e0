# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# 32-bit ARM, hard-float (Debian armhf).
set(OUTPORTS_AUDIO_TARGET_TRIPLET arm-linux-gnueabihf)
set(OUTPORTS_AUDIO_TARGET_PROCESSOR arm)
set(OUTPORTS_AUDIO_TARGET_QEMU qemu-arm)
set(OUTPORTS_AUDIO_TARGET_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# g++ notes every std:: call whose argument passing changed in GCC 7.1; the
# whole program is built with one compiler, so the notes are noise.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
