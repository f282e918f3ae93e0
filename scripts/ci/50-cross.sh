#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The 32-bit little-endian targets: for ARM hard-float, MIPS and x86, a build
# from an empty folder with the cross compiler and its ctest suite under
# qemu-user: the whole suite for the boxes' processors, ARM and MIPS, and the
# library's for x86, whose preset leaves the tool out (its suites are most of
# the step's time). OUTPORTS_AUDIO_CROSS_TARGETS picks a subset ("arm i686").
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools
need_cross_tools

for target in ${OUTPORTS_AUDIO_CROSS_TARGETS:-arm mipsel i686}; do
  start=$SECONDS
  rm -rf "build/$target"
  cmake --preset "$target"
  cmake --build --preset "$target" -j "$(build_jobs)"
  ctest --preset "$target" -j "$(build_jobs)"
  echo "--- $target: built and tested in $((SECONDS - start)) s"
done
