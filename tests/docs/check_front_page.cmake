# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The README as a front page: its first sample is the two commands that set
# everything up, and every file that it or a guide in docs/ links to exists.
#
# cmake -DSOURCE_DIR=... -P check_front_page.cmake
file(READ "${SOURCE_DIR}/README.md" readme)
string(FIND "${readme}" "```sh\n./scripts/run-example " first_sample)
string(FIND "${readme}" "```" first_fence)
if(NOT first_sample EQUAL first_fence OR first_fence EQUAL -1)
  message(FATAL_ERROR "README.md: the first sample is not ./scripts/run-example")
endif()
string(FIND "${readme}" "\n./scripts/test " second_command)
if(second_command EQUAL -1)
  message(FATAL_ERROR "README.md: no ./scripts/test in the first sample")
endif()

file(GLOB guides "${SOURCE_DIR}/docs/*.md")
set(broken "")
foreach(document "${SOURCE_DIR}/README.md" ${guides})
  get_filename_component(folder "${document}" DIRECTORY)
  file(READ "${document}" text)
  # Markdown links to files of the tree: [words](path), no address, no
  # anchor. The bracket goes first, since a list splits nothing inside one.
  string(REPLACE "](" "@LINK@(" text "${text}")
  string(REGEX MATCHALL "@LINK@\\([^):#]+\\)" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^@LINK@\\((.*)\\)$" "\\1" target "${link}")
    if(NOT EXISTS "${folder}/${target}")
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${document}")
      string(APPEND broken "\n  ${name}: ${target}")
    endif()
  endforeach()
endforeach()
if(NOT broken STREQUAL "")
  message(FATAL_ERROR "links to files that do not exist:${broken}")
endif()
message(STATUS "README.md: the two commands first; every link leads to a file")
