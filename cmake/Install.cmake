# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# What `cmake --install` puts in place, in components that a packager can
# split (cmake --install BUILD --component NAME):
#   runtime                    liboutports_audio.so.1 and the file it names;
#   development                outports_audio.h, the .so link, the CMake
#                              package OutportsAudio (also found as
#                              outports_audio) and outports_audio.pc;
#   sdk-stand-in               libzksdk_stand_in.so.1 and the file it names;
#   sdk-stand-in-development   zksdk_stand_in/zksdk.h, the .so link, the
#                              imported target OutportsAudio::zksdk_stand_in
#                              and zksdk_stand_in.pc;
#   tools                      the outports-audio command, its man page and
#                              completion, and the simulated engine as a
#                              backend module (refhost/).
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

# The stand-in has an export file of its own, so that the library's package
# works whether or not the stand-in is installed beside it.
install(TARGETS zksdk EXPORT OutportsAudioZksdkStandInTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
    COMPONENT sdk-stand-in
    NAMELINK_COMPONENT sdk-stand-in-development)
install(FILES "${PROJECT_SOURCE_DIR}/sdk/zksdk.h"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/zksdk_stand_in" COMPONENT sdk-stand-in-development)
install(EXPORT OutportsAudioZksdkStandInTargets
  NAMESPACE OutportsAudio::
  DESTINATION "${OUTPORTS_AUDIO_CMAKE_DIR}"
  COMPONENT sdk-stand-in-development)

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
# find_package(outports_audio) finds the same package under the name of the
# library, its header and its .pc file.
install(FILES
    "${CMAKE_CURRENT_LIST_DIR}/outports_audio-config.cmake"
    "${CMAKE_CURRENT_LIST_DIR}/outports_audio-config-version.cmake"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/outports_audio" COMPONENT development)

# The .pc files name the prefix they are installed under, written when
# installing, so that `cmake --install --prefix` gets it right. A sysroot's
# pkg-config (PKG_CONFIG_SYSROOT_DIR) prepends its folder to that prefix.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  set(_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
get_target_property(_zksdk_version zksdk VERSION)
foreach(_pc outports_audio:development zksdk_stand_in:sdk-stand-in-development)
  string(REPLACE ":" ";" _pc "${_pc}")
  list(GET _pc 0 _pc_name)
  list(GET _pc 1 _pc_component)
  set(_pc_file "${PROJECT_BINARY_DIR}/pkgconfig/${_pc_name}.pc")
  install(CODE "
    set(PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(PC_LIBDIR [[${_pc_libdir}]])
    set(PC_INCLUDEDIR [[${_pc_includedir}]])
    set(PC_VERSION [[${PROJECT_VERSION}]])
    set(PC_ZKSDK_VERSION [[${_zksdk_version}]])
    set(PC_DESCRIPTION [[${PROJECT_DESCRIPTION}]])
    configure_file([[${CMAKE_CURRENT_LIST_DIR}/${_pc_name}.pc.in]] [[${_pc_file}]] @ONLY)"
    COMPONENT ${_pc_component})
  install(FILES "${_pc_file}" DESTINATION "${OUTPORTS_AUDIO_PKGCONFIG_DIR}"
    COMPONENT ${_pc_component})
endforeach()
