#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Installs the build into a temporary prefix and builds a small C host against
# it twice, once through find_package(OutportsAudio) and once through
# pkg-config, then runs both (through the emulator when cross-compiling).
#
# install_and_consume.sh BUILD_DIR WORK_DIR CONSUMER_DIR CMAKE C_COMPILER
#                        TOOLCHAIN_FILE ZKSDK_LIBRARY LIBDIR [EMULATOR...]
set -euo pipefail
build_dir=$1 work=$2 consumer_dir=$3 cmake=$4 cc=$5 toolchain=$6 zksdk=$7 libdir=$8
shift 8
emulator=("$@")

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null

for file in include/outports_audio.h "$libdir/liboutports_audio.so.1" \
  "$libdir/cmake/OutportsAudio/OutportsAudioConfig.cmake" \
  "$libdir/cmake/OutportsAudio/OutportsAudioConfigVersion.cmake" \
  "$libdir/pkgconfig/outports_audio.pc"; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

# find_package
configure=("$cmake" -S "$consumer_dir" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix"
  -DZKSDK_LIBRARY="$zksdk" -DCMAKE_C_COMPILER="$cc")
[ -n "$toolchain" ] && configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
"${configure[@]}" >"$work/cmake-configure.log" ||
  { cat "$work/cmake-configure.log"; exit 1; }
"$cmake" --build "$work/cmake-build" >"$work/cmake-build.log" ||
  { cat "$work/cmake-build.log"; exit 1; }
"${emulator[@]}" "$work/cmake-build/consumer"

# pkg-config, looking only at the temporary prefix
cflags=$(PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" pkg-config --cflags outports_audio)
libs=$(PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" pkg-config --libs outports_audio)
# shellcheck disable=SC2086 # the flags are word lists
"$cc" -std=c99 -Wall -Wextra -Werror $cflags "$consumer_dir/consumer.c" -o "$work/consumer-pc" \
  $libs "$zksdk" -Wl,-rpath,"$prefix/$libdir:$(dirname "$zksdk")"
"${emulator[@]}" "$work/consumer-pc"
