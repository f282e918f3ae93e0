#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The Debian packages of the native and the ARM build, from the build folders
# that the earlier steps left, into build/packages.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_packages dpkg

rm -rf build/packages
for build in native arm; do
  if [ ! -f "build/$build/CPackConfig.cmake" ]; then
    echo "build/$build is missing: run the native and cross steps first" >&2
    exit 1
  fi
  cpack --config "build/$build/CPackConfig.cmake" -G DEB -B "build/packages/$build" >/dev/null
  rm -rf "build/packages/$build/_CPack_Packages"
done
ls -l build/packages/*/*.deb
