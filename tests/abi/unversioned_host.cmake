# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# cmake -DREADELF=... -DHOST=... -DOLD_LIBRARY=... -DLIBRARY=... -DLIBRARY_PATH=...
#       -P unversioned_host.cmake
#
# HOST was linked against OLD_LIBRARY, whose exports have no version. Checks
# that HOST's references to the library are unversioned and that LIBRARY's
# exports are versioned, then runs HOST with only LIBRARY_PATH to load from.
cmake_minimum_required(VERSION 3.20)

function(dynamic_symbols file out)
  execute_process(COMMAND "${READELF}" --dyn-syms --wide "${file}"
    OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${READELF} failed on ${file}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

dynamic_symbols("${OLD_LIBRARY}" old)
if(old MATCHES "OutportsAudioInitOptions@")
  message(FATAL_ERROR "${OLD_LIBRARY} has versioned exports; it should stand for the earlier object")
endif()
dynamic_symbols("${HOST}" host)
if(NOT host MATCHES " OutportsAudioInitOptions\n" OR host MATCHES "OutportsAudioInitOptions@")
  message(FATAL_ERROR "${HOST} should refer to OutportsAudioInitOptions without a version:\n${host}")
endif()
dynamic_symbols("${LIBRARY}" new)
if(NOT new MATCHES "OutportsAudioInitOptions@@OUTPORTS_AUDIO_1")
  message(FATAL_ERROR "${LIBRARY} does not export OutportsAudioInitOptions@@OUTPORTS_AUDIO_1")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env "LD_LIBRARY_PATH=${LIBRARY_PATH}" "${HOST}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host linked against the unversioned object fails against the new one "
                      "(${rc}):\n${output}")
endif()
message(STATUS "unversioned host runs against the versioned object: ${output}")
