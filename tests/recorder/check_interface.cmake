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

function(run_readelf out)
  execute_process(COMMAND "${READELF}" ${ARGN} "${RECORDER}"
    OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${READELF} ${ARGN} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
run_readelf(symbols --dyn-syms --wide)
string(REPLACE "\n" ";" lines "${symbols}")
set(defined "")
foreach(line IN LISTS lines)
  # Num: Value Size Type Bind Vis Ndx Name[@version]
  if(NOT line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +([A-Z_]+) +([A-Z]+) +([A-Z]+) +([A-Z0-9]+) +([^ @]+)(@@?([^ ]+))?")
    continue()
  endif()
  set(type ${CMAKE_MATCH_1})
  set(ndx ${CMAKE_MATCH_4})
  set(name ${CMAKE_MATCH_5})
  if(ndx STREQUAL "UND" OR ndx STREQUAL "ABS" OR type STREQUAL "SECTION")
    continue() # an import, the version node's own entry, a section (ARM)
  endif()
  list(APPEND defined ${name})
  if(NOT line MATCHES "@@OUTPORTS_AUDIO_1")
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

run_readelf(dynamic --dynamic)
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
