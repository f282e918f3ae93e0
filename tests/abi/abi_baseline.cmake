# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# cmake -DMODE=check|update -DABIDW=... -DABIDIFF=... -DLIBRARY=...
#       -DBASELINE=... -DSOURCE_DIR=... -P abi_baseline.cmake
#
# update: writes the abidw description of LIBRARY to BASELINE, with the
#         source folder taken out of the recorded paths so that the file does
#         not depend on where the tree was checked out.
# check:  compares LIBRARY against BASELINE with abidiff and fails on any
#         difference: a changed record layout, signature, or exported name.
cmake_minimum_required(VERSION 3.20)

if(MODE STREQUAL "update")
  execute_process(
    COMMAND "${ABIDW}" --no-corpus-path --no-comp-dir-path --no-show-locs "${LIBRARY}"
    OUTPUT_VARIABLE abi RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "abidw failed (${rc}): ${err}")
  endif()
  string(REPLACE "path='${SOURCE_DIR}/" "path='" abi "${abi}")
  file(WRITE "${BASELINE}" "${abi}")
  message(STATUS "wrote ${BASELINE}")
  return()
endif()

if(NOT EXISTS "${BASELINE}")
  message(FATAL_ERROR "no ABI baseline at ${BASELINE}")
endif()
execute_process(
  COMMAND "${ABIDIFF}" --fail-no-debug-info --no-show-locs "${BASELINE}" "${LIBRARY}"
  OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR
    "abidiff reports a difference from the ABI baseline (status ${rc}):\n${report}\n"
    "A layout or signature change needs a new major version. If the change is "
    "intended, rebuild the target outports_audio_abi_baseline in the ARM build "
    "and commit the new baseline (see docs/packaging.md).")
endif()
message(STATUS "no ABI difference from ${BASELINE}")
