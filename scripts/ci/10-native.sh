#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The native build and the whole ctest suite, from an empty build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools

rm -rf build/native
cmake --preset native
cmake --build --preset native -j "$(build_jobs)"
ctest --preset native -j "$(build_jobs)"
