#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Each libFuzzer target under AddressSanitizer and UndefinedBehaviorSanitizer
# for a bounded number of executions (a million for the library's, fewer for
# the readers of the tool's files, whose inputs cost more each), bounded in
# time as well, starting from its checked-in seeds. Any finding (a crash, a sanitizer report, a broken
# invariant, a leak) fails the step; a target that stops short of the
# executions within its time also fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools
need_packages clang libclang-rt-dev

# OUTPORTS_AUDIO_FUZZ_RUNS, when set, holds for every target.
declare -A target_runs=([parse]=1000000 [apply]=1000000 [state_file]=200000 [golden_file]=200000
  [option_file]=200000)
# The time bound leaves room for a machine several times slower than the
# executions need here (about 75 s for the parse target on one fast core).
seconds=${OUTPORTS_AUDIO_FUZZ_SECONDS:-600}

rm -rf build/fuzz
cmake --preset fuzz
cmake --build --preset fuzz -j "$(build_jobs)"

# Inputs longer than this add arguments, not paths: a parse input of 256
# bytes is a command line of up to 128 arguments.
# A reader's input of 4 KiB holds many lines and files already.
declare -A max_lengths=([parse]=256 [apply]=512 [state_file]=4096 [golden_file]=4096
  [option_file]=1024)

for target in parse apply state_file golden_file option_file; do
  runs=${OUTPORTS_AUDIO_FUZZ_RUNS:-${target_runs[$target]}}
  max_len=${max_lengths[$target]}
  # New inputs go to a scratch folder; the checked-in seeds stay as they are.
  work="build/fuzz/corpus-$target"
  log="build/fuzz/$target.log"
  mkdir -p "$work"
  echo "--- fuzz_$target: $runs executions, at most $seconds s"
  if ! "build/fuzz/fuzz/fuzz_$target" -runs="$runs" -max_total_time="$seconds" -max_len="$max_len" \
      -print_final_stats=1 -artifact_prefix="build/fuzz/$target-" \
      "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target: finding; the input is in build/fuzz/$target-*" >&2
    exit 1
  fi
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz_$target: $done_runs executions, $speed per second, no finding"
  if [ "${done_runs:-0}" -lt "$runs" ]; then
    echo "fuzz_$target: stopped short of $runs executions" >&2
    exit 1
  fi
done
