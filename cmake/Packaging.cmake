# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# `cpack -G DEB` in a build folder makes two Debian packages for the build's
# architecture: liboutports-audio1 (the shared object) and
# liboutports-audio-dev (header, CMake package, pkg-config file). A cross
# build takes the architecture from its toolchain file; a native build asks
# dpkg.
set(CPACK_PACKAGE_NAME "liboutports-audio")
set(CPACK_PACKAGE_VENDOR "outports_audio")
set(CPACK_PACKAGE_CONTACT "outports_audio developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR "DEB")
# Installing and packaging take what was built and build nothing themselves;
# otherwise cpack would rebuild the whole tree first (its preinstall step),
# also when the package test runs beside the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
if(OUTPORTS_AUDIO_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${OUTPORTS_AUDIO_DEBIAN_ARCHITECTURE}")
endif()

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME "liboutports-audio${PROJECT_VERSION_MAJOR}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION "libs")
# The SDK routines come from the host process, so libc is all it needs.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libc6")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "The shared library. It describes, parses and applies the 58 audio-output\n\
options of a set-top box's DSP audio engines. The four SDK text and memory\n\
routines it calls come from the host process.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "liboutports-audio-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "liboutports-audio${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Development files: the public header, the CMake package\n\
(find_package(OutportsAudio CONFIG)) and the pkg-config file outports_audio.pc.")

include(CPack)
