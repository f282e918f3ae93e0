# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# What `cmake --install` puts in place, in two components:
#   runtime      the versioned shared object and its SONAME link;
#   development  the header, the unversioned link, the CMake package and
#                outports_audio.pc.
include(CMakePackageConfigHelpers)

set(OUTPORTS_AUDIO_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/OutportsAudio")
set(OUTPORTS_AUDIO_PKGCONFIG_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

install(TARGETS outports_audio EXPORT OutportsAudioTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    COMPONENT runtime
    NAMELINK_COMPONENT development)
install(FILES "${PROJECT_SOURCE_DIR}/include/outports_audio.h"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)

install(EXPORT OutportsAudioTargets
  NAMESPACE OutportsAudio::
  DESTINATION "${OUTPORTS_AUDIO_CMAKE_DIR}"
  COMPONENT development)
configure_package_config_file(
  "${CMAKE_CURRENT_LIST_DIR}/OutportsAudioConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/OutportsAudioConfig.cmake"
  INSTALL_DESTINATION "${OUTPORTS_AUDIO_CMAKE_DIR}")
# A host built against 1.x works with any later 1.y: the layout and the
# signatures change only with the major version (and the SONAME with it).
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/OutportsAudioConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES
    "${PROJECT_BINARY_DIR}/OutportsAudioConfig.cmake"
    "${PROJECT_BINARY_DIR}/OutportsAudioConfigVersion.cmake"
  DESTINATION "${OUTPORTS_AUDIO_CMAKE_DIR}" COMPONENT development)

# The .pc file finds its prefix from its own folder, so the same file serves
# a temporary prefix, /usr/local and the packages' /usr.
file(RELATIVE_PATH OUTPORTS_AUDIO_PC_PREFIX_FROM_PCDIR
  "/prefix/${OUTPORTS_AUDIO_PKGCONFIG_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" OUTPORTS_AUDIO_PC_PREFIX_FROM_PCDIR
  "${OUTPORTS_AUDIO_PC_PREFIX_FROM_PCDIR}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/outports_audio.pc.in"
  "${PROJECT_BINARY_DIR}/outports_audio.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/outports_audio.pc"
  DESTINATION "${OUTPORTS_AUDIO_PKGCONFIG_DIR}" COMPONENT development)
