# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# cmake -DREADELF=... -DRECORDER=... -P check_interface.cmake
#
# Fails unless the recorder's dynamic interface is what interposing needs and
# nothing more: exactly the three functions it interposes, each at the
# library's version node OUTPORTS_AUDIO_1 as the default version; no SONAME
# (it is preloaded, never linked); and no C++ runtime, unwinder or the
# library itself among its NEEDED entries.
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/../support/dynamic_symbols.cmake")

set(failures "")
dynamic_symbols("${RECORDER}")
set(defined "")
foreach(name type place version default IN ZIP_LISTS
        symbol_names symbol_types symbol_places symbol_versions symbol_defaults)
  if(place STREQUAL "UND" OR place STREQUAL "ABS")
    continue() # an import, the version node's own entry
  endif()
  list(APPEND defined ${name})
  if(NOT (version STREQUAL "OUTPORTS_AUDIO_1" AND default))
    string(APPEND failures "\n  ${name} is not at the default version OUTPORTS_AUDIO_1")
  endif()
  if(NOT type STREQUAL "FUNC")
    string(APPEND failures "\n  ${name} is no function")
  endif()
endforeach()
list(SORT defined)
set(expected OutportsAudioApplyOptions OutportsAudioInitOptions OutportsAudioParseOptions)
if(NOT defined STREQUAL expected)
  string(APPEND failures "\n  exports ${defined}, not ${expected}")
endif()

run_readelf(dynamic "${RECORDER}" --dynamic)
if(dynamic MATCHES "\\(SONAME\\)")
  string(APPEND failures "\n  it has a SONAME")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "libstdc\\+\\+|libc\\+\\+|libgcc_s|libunwind|liboutports_audio")
    string(APPEND failures "\n  it needs ${entry}")
  endif()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${RECORDER}:${failures}")
endif()
message(STATUS "${RECORDER}: exports the three interposed functions at OUTPORTS_AUDIO_1, needs ${needed}")
