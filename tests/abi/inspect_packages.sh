#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Makes the Debian packages of the build with cpack and checks, with dpkg-deb,
# their control fields and that each file sits in the right package.
#
# inspect_packages.sh BUILD_DIR WORK_DIR VERSION ARCHITECTURE LIBDIR CPACK CONFIG [TOOL]
# (ARCHITECTURE empty: the build machine's; CONFIG: the build type, lower case;
# TOOL ON when outports-audio is built, which adds its backend header)
set -euo pipefail
build_dir=$1 work=$2 version=$3 arch=$4 libdir=$5 cpack=$6 config=${7:-noconfig} tool=${8:-OFF}
[ -n "$arch" ] || arch=$(dpkg --print-architecture)
major=${version%%.*}

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# field DEB NAME: one control field of a package
field() { dpkg-deb --field "$1" "$2"; }
# files DEB: the package's regular files and links, without the leading "."
files() { dpkg-deb --contents "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\.||' | sort; }

check_package() {
  local deb=$1 name=$2 expected_files=$3 depends=$4
  [ -f "$deb" ] || { fail "no package $deb"; return; }
  [ "$(field "$deb" Package)" = "$name" ] || fail "$deb: Package is not $name"
  [ "$(field "$deb" Version)" = "$version" ] || fail "$deb: Version is not $version"
  [ "$(field "$deb" Architecture)" = "$arch" ] || fail "$deb: Architecture is not $arch"
  [ "$(field "$deb" Depends)" = "$depends" ] || fail "$deb: Depends is not '$depends'"
  [ -n "$(field "$deb" Maintainer)" ] || fail "$deb: no Maintainer"
  [ -n "$(field "$deb" Description)" ] || fail "$deb: no Description"
  local actual
  actual=$(files "$deb")
  if [ "$actual" != "$expected_files" ]; then
    fail "$deb: files differ"
    diff <(echo "$expected_files") <(echo "$actual") >&2 || true
  fi
}

lib=/usr/$libdir
runtime=liboutports-audio$major
check_package "$work/${runtime}_${version}_${arch}.deb" "$runtime" \
  "$(printf '%s\n' "$lib/liboutports_audio.so.$major" "$lib/liboutports_audio.so.$version" | sort)" \
  "libc6"
backend_header=""
[ "$tool" = ON ] && backend_header=/usr/include/outports_audio_backend.h
check_package "$work/liboutports-audio-dev_${version}_${arch}.deb" liboutports-audio-dev \
  "$(printf '%s\n' /usr/include/outports_audio.h $backend_header "$lib/liboutports_audio.so" \
    "$lib/cmake/OutportsAudio/OutportsAudioConfig.cmake" \
    "$lib/cmake/OutportsAudio/OutportsAudioConfigVersion.cmake" \
    "$lib/cmake/OutportsAudio/OutportsAudioTargets.cmake" \
    "$lib/cmake/OutportsAudio/OutportsAudioTargets-$config.cmake" \
    "$lib/pkgconfig/outports_audio.pc" | sort)" \
  "$runtime (= $version)"

# The shared object in the package is the one that was built, for this
# architecture, with its SONAME.
dpkg-deb --extract "$work/${runtime}_${version}_${arch}.deb" "$work/root"
readelf -dW "$work/root$lib/liboutports_audio.so.$version" |
  grep -q "(SONAME).*\[liboutports_audio.so.$major\]" || fail "packaged object lacks its SONAME"

[ "$failures" -eq 0 ] || exit 1
echo "packages for $arch: $runtime and liboutports-audio-dev as expected"
