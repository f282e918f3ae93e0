#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The whole ctest suite with ThreadSanitizer (library, SDK and tests
# instrumented, any report fatal). The test that matters here is
# ApplyThreads, which runs several hosts' roads at once, each with its own
# record and engine; the rest of the suite costs a few seconds more.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools
need_packages clang libclang-rt-dev

rm -rf build/tsan
cmake --preset tsan
cmake --build --preset tsan -j "$(build_jobs)"
ctest --preset tsan -j "$(build_jobs)"
# Named on its own, so that a filter or a renamed suite cannot drop it silently.
ctest --preset tsan -R '^ApplyThreads\.' --no-tests=error
