#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The benchmarks and the footprint report, briefly, so that they keep
# building and working. The figures are printed, never judged.
set -euo pipefail
cd "$(dirname "$0")/../.."

rm -rf build/bench
bench/run --brief
bench/footprint
bench/fleet --brief
