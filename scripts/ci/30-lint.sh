#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Warnings, lint and formatting: the library built with g++ and with clang
# under -Wall -Wextra -Wconversion -Wshadow -Werror (its own warning set
# included), clang-tidy with the checked-in .clang-tidy over its sources, and
# clang-format over every tracked C and C++ file, no pipeline into grep -q,
# no address outside .invalid in the packaging and docs, and reuse lint over
# the tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools
need_packages clang clang-tidy clang-format reuse

warnings="-Wall -Wextra -Wconversion -Wshadow -Werror"
for compiler in gcc clang; do
  cxx=$([ "$compiler" = gcc ] && echo g++ || echo clang++)
  rm -rf "build/lint-$compiler"
  cmake -S . -B "build/lint-$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$compiler" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$warnings" -DCMAKE_CXX_FLAGS="$warnings" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DOUTPORTS_AUDIO_WERROR=ON \
    -DOUTPORTS_AUDIO_BUILD_TESTS=OFF -DOUTPORTS_AUDIO_BUILD_REFHOST=OFF
  cmake --build "build/lint-$compiler" --target outports_audio zksdk -j "$(build_jobs)"
done

mapfile -t sources < <(git ls-files 'src/*.cpp')
clang-tidy -p build/lint-clang --quiet --warnings-as-errors='*' "${sources[@]}"

mapfile -t formatted < <(git ls-files '*.c' '*.cpp' '*.h' '*.hpp' '*.cc')
clang-format --dry-run --Werror "${formatted[@]}"
echo "clang-tidy: ${#sources[@]} sources clean; clang-format: ${#formatted[@]} files clean"

# A pipeline into a grep that stops at its first match fails under pipefail
# whenever the writer is still writing: it dies of SIGPIPE. Scripts capture
# the output first, or let grep read all of it.
quiet_pipes=$(git grep -nE '\|[[:space:]]*grep([[:space:]]+-[[:alnum:]-]+)*[[:space:]]+(-[[:alnum:]]*[qm]|--quiet|--silent|--max-count)' \
  -- scripts tests) || true
[ -z "$quiet_pipes" ] || { echo "a pipeline into grep -q or -m:" >&2; echo "$quiet_pipes" >&2; exit 1; }

# The project owns no domain: an address that the packaging or the docs name
# is a placeholder in the reserved .invalid domain, or Debian's own.
addresses=$(git grep -nIoE '(https?://[^/ )>"]+|[[:alnum:]._-]+@[[:alnum:].-]+[.][[:alpha:]]+)' \
  -- debian packaging README.md docs refhost/docs cmake sdk include |
  grep -vE '[.]invalid$|https://www[.]debian[.]org$') || true
[ -z "$addresses" ] || { echo "an address outside .invalid:" >&2; echo "$addresses" >&2; exit 1; }

# Every file says its licence and copyright, in its first lines or in .reuse/dep5.
reuse lint
