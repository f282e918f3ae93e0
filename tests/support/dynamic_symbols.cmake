# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# What the interface checks of a shared object (tests/abi, tests/recorder)
# read of it, with the readelf named by READELF.

# run_readelf(<out> <object> <readelf options>...): readelf's output, or a
# fatal error with what readelf said.
function(run_readelf out object)
  execute_process(COMMAND "${READELF}" ${ARGN} "${object}"
    OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${READELF} ${ARGN} failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# dynamic_symbols(<object>): the object's dynamic symbols that are neither
# local nor a section's (which ARM lists), as three lists in the caller's
# scope: symbol_names, and beside each name symbol_types (FUNC, OBJECT...) and
# symbol_places ("UND" for an import, "ABS" for a version node's own entry,
# else a section index), and symbol_versions ("-" where there is none) and
# symbol_defaults (TRUE where the version is the default, "@@").
function(dynamic_symbols object)
  run_readelf(table "${object}" --dyn-syms --wide)
  string(REPLACE "\n" ";" lines "${table}")
  set(names "")
  set(types "")
  set(places "")
  set(versions "")
  set(defaults "")
  foreach(line IN LISTS lines)
    # Num: Value Size Type Bind Vis Ndx Name[@version]
    if(NOT line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +([A-Z_]+) +([A-Z]+) +([A-Z]+) +([A-Z0-9]+) +([^ @]+)(@@?)?([^ ]+)?")
      continue()
    endif()
    if(CMAKE_MATCH_2 STREQUAL "LOCAL" OR CMAKE_MATCH_1 STREQUAL "SECTION")
      continue()
    endif()
    list(APPEND names "${CMAKE_MATCH_5}")
    list(APPEND types "${CMAKE_MATCH_1}")
    list(APPEND places "${CMAKE_MATCH_4}")
    if("${CMAKE_MATCH_7}" STREQUAL "")
      list(APPEND versions "-")
    else()
      list(APPEND versions "${CMAKE_MATCH_7}")
    endif()
    if("${CMAKE_MATCH_6}" STREQUAL "@@")
      list(APPEND defaults TRUE)
    else()
      list(APPEND defaults FALSE)
    endif()
  endforeach()
  foreach(list names types places versions defaults)
    set(symbol_${list} "${${list}}" PARENT_SCOPE)
  endforeach()
endfunction()
