# 32-bit ARM, hard-float (Debian armhf).
set(OUTPORTS_AUDIO_TARGET_TRIPLET arm-linux-gnueabihf)
set(OUTPORTS_AUDIO_TARGET_PROCESSOR arm)
set(OUTPORTS_AUDIO_TARGET_QEMU qemu-arm)
set(OUTPORTS_AUDIO_TARGET_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
