#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The whole ctest suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (library, SDK and tests instrumented, any report fatal), then every test
# program of an uninstrumented build once under valgrind.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools
need_packages clang libclang-rt-dev valgrind jq

rm -rf build/asan
cmake --preset asan
cmake --build --preset asan -j "$(build_jobs)"
ctest --preset asan -j "$(build_jobs)"

# valgrind needs a build without the sanitizers: the native preset's, which
# 10-native.sh has just built from scratch in a whole run (here only brought up
# to date; built afresh when the step runs alone).
cmake --preset native
cmake --build --preset native -j "$(build_jobs)"

# One valgrind run per test program, not one per test case: the GoogleTest
# programs run whole, any other test with its own arguments. Tests that run
# something other than a program of this build (cmake -P scripts) are left out.
build_dir="$(cd build/native && pwd)"
mapfile -t runs < <(
  ctest --test-dir build/native --show-only=json-v1 |
    jq -r --arg dir "$build_dir/" '
      .tests[] | select(.command != null) | .command
      | select(.[0] | startswith($dir))
      | if any(.[]; startswith("--gtest_filter")) then [.[0]] else . end
      | @sh' | sort -u)
[ ${#runs[@]} -gt 0 ] || { echo "no test programs found" >&2; exit 1; }

# The programs run side by side, as many as the build's jobs; each keeps its
# own log, shown when it fails, and a failure leaves its mark in a file, so
# that no status is lost between two waits.
rm -rf build/valgrind
mkdir -p build/valgrind
jobs_at_most=$(build_jobs)
number=0
for run in "${runs[@]}"; do
  number=$((number + 1))
  (
    eval "set -- $run"
    log="build/valgrind/run-$number.log"
    if valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
        --track-origins=yes "$@" >"$log" 2>&1; then
      echo "--- valgrind $*: clean"
    else
      echo "--- valgrind $*: failed"
      cat "$log"
      touch build/valgrind/failed
    fi
  ) &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_most" ]; do
    wait -n || true
  done
done
wait
echo "valgrind: ${#runs[@]} programs run"
[ ! -e build/valgrind/failed ]
