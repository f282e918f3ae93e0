# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# cmake -DREADELF=... -DLIBRARY=... [-DEXPECTED_FAILURES=...] -P check_exports.cmake
#
# Fails unless the shared object's dynamic interface is exactly what hosts
# link against: the five exported names, the four SDK routines and a short
# list of libc and start-up symbols as its only imports, no C++ runtime among
# its NEEDED entries, and SONAME liboutports_audio.so.1. Every export carries
# the symbol version OUTPORTS_AUDIO_1. With EXPECTED_FAILURES (a list of
# failure lines, in any order) it tests the test itself: it passes when
# exactly those are found.
cmake_minimum_required(VERSION 3.20)

set(expected_defined
  OutportsAudioApplyOptions
  OutportsAudioGetOptionsDescription
  OutportsAudioInitOptions
  OutportsAudioParseOptions
  zkoutports_audio_channels)
set(expected_version OUTPORTS_AUDIO_1)
# The compiler may call memcpy, memset, memmove and memcmp for plain copies
# and fills; the others are weak hooks of the C start-up files. No allocator,
# no stdio, no threads, nothing of libstdc++ or the unwinder.
set(allowed_libc memcpy memset memmove memcmp)
set(allowed_undefined
  ZKCompareAscii ZKasciiToUInt32 ZKasciiToInt32 ZKMemset
  ${allowed_libc}
  __cxa_finalize __gmon_start__ _ITM_registerTMCloneTable _ITM_deregisterTMCloneTable)
# What a hardened build (-fstack-protector, -D_FORTIFY_SOURCE) adds: the
# stack protector's failure routine and, on targets that keep the canary in a
# global, that global; and the checked forms of the allowed libc routines
# (__memcpy_chk), nothing else of the fortified family.
list(APPEND allowed_undefined __stack_chk_fail __stack_chk_guard)
foreach(name IN LISTS allowed_libc)
  list(APPEND allowed_undefined __${name}_chk)
endforeach()
set(required_undefined ZKCompareAscii ZKasciiToUInt32 ZKasciiToInt32 ZKMemset)

include("${CMAKE_CURRENT_LIST_DIR}/../support/dynamic_symbols.cmake")

set(failures "")
dynamic_symbols("${LIBRARY}")
set(defined "")
set(undefined "")
foreach(name type place version IN ZIP_LISTS symbol_names symbol_types symbol_places symbol_versions)
  if(place STREQUAL "UND")
    list(APPEND undefined ${name})
  elseif(place STREQUAL "ABS" AND name STREQUAL expected_version)
    # the version definition itself, which older linkers list as a symbol
  else()
    list(APPEND defined ${name})
    if(NOT version STREQUAL expected_version)
      if(version STREQUAL "-")
        set(version "")
      endif()
      string(APPEND failures "${name} has version '${version}', expected ${expected_version}\n")
    endif()
  endif()
endforeach()

list(SORT defined)
list(REMOVE_DUPLICATES defined)
if(NOT defined STREQUAL expected_defined)
  string(APPEND failures "defined dynamic symbols are [${defined}], expected [${expected_defined}]\n")
endif()
foreach(name IN LISTS undefined)
  if(NOT name IN_LIST allowed_undefined)
    string(APPEND failures "undefined symbol ${name} is not on the allow-list\n")
  endif()
endforeach()
foreach(name IN LISTS required_undefined)
  if(NOT name IN_LIST undefined)
    string(APPEND failures "${name} should be left to the host process but is not imported\n")
  endif()
endforeach()

run_readelf(dynamic "${LIBRARY}" --dynamic --wide)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed_lines "${dynamic}")
foreach(line IN LISTS needed_lines)
  if(line MATCHES "\\[(libstdc\\+\\+|libgcc_s|libsupc\\+\\+|libc\\+\\+)[^]]*\\]")
    string(APPEND failures "NEEDED names the C++ runtime: ${line}\n")
  endif()
endforeach()
if(NOT dynamic MATCHES "\\(SONAME\\)[^\n]*\\[liboutports_audio\\.so\\.1\\]")
  string(APPEND failures "SONAME is not liboutports_audio.so.1\n")
endif()

if(DEFINED EXPECTED_FAILURES)
  string(REPLACE "\n" ";" found "${failures}")
  list(REMOVE_ITEM found "")
  list(SORT found)
  list(SORT EXPECTED_FAILURES)
  if(NOT found STREQUAL EXPECTED_FAILURES)
    message(FATAL_ERROR "${LIBRARY}: expected exactly [${EXPECTED_FAILURES}], found [${found}]")
  endif()
  message(STATUS "refused for exactly the expected reasons")
  return()
endif()
if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
message(STATUS "dynamic interface as expected: ${defined}")
