#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Installs the build into a temporary prefix and builds a small C host against
# the library and the stand-in SDK twice, once through find_package and once
# through pkg-config, with --as-needed, then runs both (through the emulator
# when cross-compiling).
#
# install_and_consume.sh BUILD_DIR WORK_DIR CONSUMER_DIR CMAKE C_COMPILER
#                        TOOLCHAIN_FILE LIBDIR [EMULATOR...]
set -euo pipefail
build_dir=$1 work=$2 consumer_dir=$3 cmake=$4 cc=$5 toolchain=$6 libdir=$7
shift 7
emulator=("$@")

# The builds below are make's own, not a part of the make that may run
# ctest: they get none of its jobserver, whose descriptors they do not have.
unset MAKEFLAGS MFLAGS MAKELEVEL

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null

cmake_dir=$libdir/cmake/OutportsAudio
for file in include/outports_audio.h "$libdir/liboutports_audio.so.1" \
  include/zksdk_stand_in/zksdk.h "$libdir/libzksdk_stand_in.so.1" \
  "$cmake_dir/OutportsAudioConfig.cmake" "$cmake_dir/OutportsAudioConfigVersion.cmake" \
  "$cmake_dir/OutportsAudioZksdkStandInTargets.cmake" \
  "$libdir/cmake/outports_audio/outports_audio-config.cmake" \
  "$libdir/cmake/outports_audio/outports_audio-config-version.cmake" \
  "$libdir/pkgconfig/outports_audio.pc" "$libdir/pkgconfig/zksdk_stand_in.pc"; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
grep -qx "prefix=$prefix" "$prefix/$libdir/pkgconfig/outports_audio.pc" ||
  { echo "outports_audio.pc does not name the prefix $prefix" >&2; exit 1; }

# find_package(OutportsAudio), as the example does, then
# find_package(outports_audio), the library's own name, in a copy of the
# example that asks for that name.
mkdir -p "$work/lowercase"
sed 's/find_package(OutportsAudio /find_package(outports_audio /' "$consumer_dir/CMakeLists.txt" \
  >"$work/lowercase/CMakeLists.txt"
cp "$consumer_dir/consumer.c" "$work/lowercase/"
grep -q "find_package(outports_audio " "$work/lowercase/CMakeLists.txt"
for variant in "$consumer_dir:cmake-build" "$work/lowercase:lowercase-build"; do
  source_dir=${variant%:*} binary_dir=$work/${variant##*:}
  configure=("$cmake" -S "$source_dir" -B "$binary_dir" -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_C_COMPILER="$cc")
  [ -n "$toolchain" ] && configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  "${configure[@]}" >"$binary_dir.configure.log" || { cat "$binary_dir.configure.log"; exit 1; }
  "$cmake" --build "$binary_dir" >"$binary_dir.build.log" || { cat "$binary_dir.build.log"; exit 1; }
  "${emulator[@]}" "$binary_dir/consumer"
done

# pkg-config, looking only at the temporary prefix
export PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig"
cflags=$(pkg-config --cflags outports_audio zksdk_stand_in)
libs=$(pkg-config --libs outports_audio zksdk_stand_in)
# shellcheck disable=SC2086 # the flags are word lists
"$cc" -std=c99 -Wall -Wextra -Werror $cflags "$consumer_dir/consumer.c" -o "$work/consumer-pc" \
  -Wl,--as-needed $libs -Wl,-rpath,"$prefix/$libdir"
"${emulator[@]}" "$work/consumer-pc"
