# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Writes the "Typical use" example of the public header to OUTPUT as plain C:
# the indented lines of the comment after the line that names it, up to the
# first line of prose. cmake -DHEADER=... -DOUTPUT=... -P extract_example.cmake
# Lines become list items, so the header's semicolons are hidden first.
file(READ "${HEADER}" _text)
string(REPLACE ";" "@SEMICOLON@" _text "${_text}")
string(REPLACE "\n" ";" _lines "${_text}")
set(_state before)
set(_code "")
foreach(_line IN LISTS _lines)
  if(_state STREQUAL before)
    if(_line MATCHES "^ \\* Typical use")
      set(_state prose)
    endif()
  elseif(_line MATCHES "^ \\*     (.*)$")
    string(APPEND _code "${CMAKE_MATCH_1}\n")
    set(_state code)
  elseif(_line MATCHES "^ \\*$")
    if(_state STREQUAL code)
      string(APPEND _code "\n")
    endif()
  elseif(_state STREQUAL code)
    break()
  endif()
endforeach()
if(_code STREQUAL "")
  message(FATAL_ERROR "no \"Typical use\" example found in ${HEADER}")
endif()
string(REPLACE "@SEMICOLON@" ";" _code "${_code}")
file(WRITE "${OUTPUT}" "/* The example of outports_audio.h, extracted by the build. */\n${_code}")
