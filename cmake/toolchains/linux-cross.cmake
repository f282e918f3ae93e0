# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Shared by the 32-bit Linux toolchain files. The including file sets
# OUTPORTS_AUDIO_TARGET_TRIPLET (the Debian cross-compiler prefix),
# OUTPORTS_AUDIO_TARGET_PROCESSOR and OUTPORTS_AUDIO_TARGET_QEMU (the
# qemu-user program that runs the target's binaries on the build machine).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${OUTPORTS_AUDIO_TARGET_PROCESSOR})

set(_triplet ${OUTPORTS_AUDIO_TARGET_TRIPLET})
set(CMAKE_C_COMPILER ${_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${_triplet}-g++)

# Debian's cross packages put the target's libc, libstdc++ and loader under
# /usr/<triplet>.
set(OUTPORTS_AUDIO_TARGET_SYSROOT "/usr/${_triplet}"
    CACHE PATH "Folder holding the target's lib/ with its loader and libc")
set(CMAKE_FIND_ROOT_PATH "${OUTPORTS_AUDIO_TARGET_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# qemu-user runs the tests. -L gives it the target's loader; LD_LIBRARY_PATH
# keeps that loader on the target's libraries, so that a build machine that
# has a libc of the same architecture installed cannot slip it in beside the
# target's loader (programs that fork then hang).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${OUTPORTS_AUDIO_TARGET_QEMU} -L ${OUTPORTS_AUDIO_TARGET_SYSROOT}
    -E LD_LIBRARY_PATH=${OUTPORTS_AUDIO_TARGET_SYSROOT}/lib)

# The Debian architecture of the target, for the packages.
set(OUTPORTS_AUDIO_DEBIAN_ARCHITECTURE ${OUTPORTS_AUDIO_TARGET_DEBIAN_ARCH})
