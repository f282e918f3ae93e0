# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Checks every C and C++ sample of README.md and docs/*.md, so that none can
# drift from the code: a sample is compiled, unless the line before it says
# what it restates,
#
#     <!-- sample: restates refhost/include/outports_audio_backend.h -->
#
# in which case its lines must stand in that file in the same order, each as
# it is there, comments, indentation and blank lines aside (a sample may
# leave lines out).
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DC_COMPILER=... -DCXX_COMPILER=...
#       -P check_samples.cmake

# Lines become list items, so what a list treats specially is hidden first:
# semicolons, and brackets, within which a semicolon separates nothing.
function(hide text out)
  string(REPLACE ";" "@SEMICOLON@" text "${text}")
  string(REPLACE "[" "@OPEN@" text "${text}")
  string(REPLACE "]" "@CLOSE@" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(unhide text out)
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  string(REPLACE "@OPEN@" "[" text "${text}")
  string(REPLACE "@CLOSE@" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The code of a text as a list of its lines, hidden as above: comments and
# blank lines gone, each line trimmed.
function(code_lines text out)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
  string(REGEX REPLACE "(^|[ \t\n])//[^\n]*" "\\1" text "${text}")
  hide("${text}" text)
  string(REPLACE "\n" ";" lines "${text}")
  set(kept "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      list(APPEND kept "${line}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

set(failures 0)
set(checked 0)
function(fail message)
  message("FAILED: ${message}")
  math(EXPR count "${failures} + 1")
  set(failures ${count} PARENT_SCOPE)
endfunction()

function(check_restated sample source where)
  if(NOT EXISTS "${SOURCE_DIR}/${source}")
    fail("${where}: restates ${source}, which does not exist")
    set(failures ${failures} PARENT_SCOPE)
    return()
  endif()
  file(READ "${SOURCE_DIR}/${source}" text)
  code_lines("${text}" source_lines)
  code_lines("${sample}" sample_lines)
  # Each line of the sample, in the file after the one before it.
  set(missing "")
  foreach(line IN LISTS sample_lines)
    list(FIND source_lines "${line}" at)
    if(at EQUAL -1)
      set(missing "${line}")
      break()
    endif()
    math(EXPR after "${at} + 1")
    list(SUBLIST source_lines ${after} -1 source_lines)
  endforeach()
  if(NOT missing STREQUAL "" OR sample_lines STREQUAL "")
    unhide("${missing}" missing)
    fail("${where}: not as in ${source}, from the line \"${missing}\"")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

function(check_compiled sample language where)
  string(MAKE_C_IDENTIFIER "${where}" name)
  if(language STREQUAL "c")
    set(file "${WORK_DIR}/${name}.c")
    set(command "${C_COMPILER}" -std=c99 -pedantic)
  else()
    set(file "${WORK_DIR}/${name}.cpp")
    set(command "${CXX_COMPILER}" -std=c++17 -pedantic)
  endif()
  file(WRITE "${file}" "${sample}")
  execute_process(
    COMMAND ${command} -Wall -Wextra -Werror -I${SOURCE_DIR}/include
            -I${SOURCE_DIR}/refhost/include -c "${file}" -o "${file}.o"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("${where}: does not compile\n${output}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB guides "${SOURCE_DIR}/docs/*.md")
foreach(document "${SOURCE_DIR}/README.md" ${guides})
  file(RELATIVE_PATH document_name "${SOURCE_DIR}" "${document}")
  file(READ "${document}" text)
  hide("${text}" text)
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  set(language "")
  set(previous "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(language STREQUAL "")
      if(line MATCHES "^```(c|cpp)$")
        set(language "${CMAKE_MATCH_1}")
        set(start ${number})
        set(sample "")
        set(restates "")
        if(previous MATCHES "^<!-- sample: restates ([^ ]+) -->$")
          set(restates "${CMAKE_MATCH_1}")
        endif()
      elseif(line MATCHES "^```")
        set(language "other")
      endif()
    elseif(line STREQUAL "```")
      if(NOT language STREQUAL "other")
        unhide("${sample}" sample)
        math(EXPR checked "${checked} + 1")
        if(restates STREQUAL "")
          check_compiled("${sample}" "${language}" "${document_name}:${start}")
        else()
          check_restated("${sample}" "${restates}" "${document_name}:${start}")
        endif()
      endif()
      set(language "")
    else()
      string(APPEND sample "${line}\n")
    endif()
    set(previous "${line}")
  endforeach()
endforeach()

if(checked EQUAL 0)
  fail("no C or C++ sample found")
endif()
if(NOT failures EQUAL 0)
  message(FATAL_ERROR "${failures} of ${checked} samples failed")
endif()
message(STATUS "${checked} samples: compiled, or as in the file they restate")
