# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Provides GTest::gtest, GTest::gmock and GTest::gtest_main.
#
# A native build uses the installed GoogleTest. A cross build cannot link the
# build machine's libraries, so it compiles GoogleTest from the sources that
# Debian's googletest package ships, with the cross compiler.
set(OUTPORTS_AUDIO_GOOGLETEST_SOURCE_DIR "/usr/src/googletest"
    CACHE PATH "GoogleTest sources, built with the project when cross-compiling")

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

if(NOT EXISTS "${OUTPORTS_AUDIO_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest sources not found in ${OUTPORTS_AUDIO_GOOGLETEST_SOURCE_DIR} "
                      "(Debian package googletest, or set OUTPORTS_AUDIO_GOOGLETEST_SOURCE_DIR)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory("${OUTPORTS_AUDIO_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                 EXCLUDE_FROM_ALL SYSTEM)
