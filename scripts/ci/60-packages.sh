#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The Debian packages of the build machine's architecture, made by debian/
# as Debian makes them (dpkg-buildpackage, the test suite under Debian's
# hardening flags), then:
#   no compiler warning under those flags;
#   lintian --pedantic -I with no tag left that is not overridden;
#   the same packages again from a second folder, byte for byte equal;
#   the library, stand-in and tool packages unpacked into a throwaway root,
#   the -dev package's host example built there with CMake and with
#   pkg-config, and run; its example backend built and run in front of the
#   tool package's simulated engine module.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools
need_packages debhelper dpkg-dev lintian

work=build/packages/native
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$(dpkg-parsechangelog -S Version)
rm -rf "$work"

# build_packages FOLDER [DEB_BUILD_OPTIONS...]: the packages of a copy of the
# tree in FOLDER/outports-audio, left in FOLDER.
build_packages() {
  local folder=$1
  shift
  copy_source_tree "$folder/outports-audio"
  (cd "$folder/outports-audio" && need_build_deps "$arch" "" &&
    DEB_BUILD_OPTIONS="parallel=$(build_jobs) $*" dpkg-buildpackage -us -uc -b \
      >../build.log 2>&1) || { tail -n 80 "$folder/build.log"; exit 1; }
}

# The second build needs no tests: they put nothing into the packages.
build_packages "$work/first"
build_packages "$work/second-folder/with-a-longer-name" nocheck
grep -q "^100% tests passed" "$work/first/build.log" ||
  { echo "the native package build did not run the test suite" >&2; exit 1; }
# Debian's flags (_FORTIFY_SOURCE among them) mark more calls
# warn_unused_result than a plain build does: under them the build stays
# free of compiler warnings too.
warnings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: ' "$work/first/build.log") || true
[ -z "$warnings" ] || { echo "compiler warnings under Debian's flags:" >&2; echo "$warnings" >&2; exit 1; }

lintian --pedantic -I --fail-on error,warning,info,pedantic --tag-display-limit 0 \
  "$work/first/outports-audio_${version}_${arch}.changes"
echo "lintian: no tag on the $arch packages"

different=0
for deb in "$work"/first/*.deb; do
  other=$work/second-folder/with-a-longer-name/$(basename "$deb")
  if ! cmp -s "$deb" "$other"; then
    echo "not reproducible: $(basename "$deb")" >&2
    different=1
    need_packages diffoscope-minimal
    diffoscope --text - "$deb" "$other" | head -n 120 || true
  fi
done
[ "$different" -eq 0 ] || exit 1
echo "reproducible: $(ls "$work"/first/*.deb | wc -l) packages byte for byte equal from two folders"

# Unpacked as an installation would place them, minus the package manager.
root=$work/root
for package in liboutports-audio1 liboutports-audio-dev libzksdk-stand-in1 \
  libzksdk-stand-in-dev outports-audio; do
  dpkg-deb --extract "$work/first/${package}_${version}_${arch}.deb" "$root"
done
root=$(cd "$root" && pwd)
libdir=$root/usr/lib/$multiarch
examples=$root/usr/share/doc/liboutports-audio-dev/examples
export LD_LIBRARY_PATH=$libdir

cmake -S "$examples/consumer" -B "$work/consumer-cmake" -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF >"$work/consumer-cmake.log" ||
  { cat "$work/consumer-cmake.log"; exit 1; }
cmake --build "$work/consumer-cmake" >>"$work/consumer-cmake.log" ||
  { cat "$work/consumer-cmake.log"; exit 1; }
grep -q "$root/usr/lib/$multiarch/liboutports_audio.so" "$work/consumer-cmake/CMakeFiles/consumer.dir/link.txt" ||
  { echo "the CMake host did not link the unpacked library" >&2; exit 1; }
"$work/consumer-cmake/consumer"

pc() {
  PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$libdir/pkgconfig pkg-config "$@" \
    outports_audio zksdk_stand_in
}
# shellcheck disable=SC2046 # the flags are word lists
cc -std=c99 -Wall -Wextra -Werror $(pc --cflags) "$examples/consumer/consumer.c" \
  -o "$work/consumer-pc" -Wl,--as-needed $(pc --libs)
"$work/consumer-pc"

result=$("$root/usr/bin/outports-audio" -SPDIF c -sf 48000 | tail -n 1)
[ "$result" = "result: StatusOk (6)" ] ||
  { echo "the packaged outports-audio does not apply a command line" >&2; exit 1; }

# The example backend as the -dev package ships it, in front of the
# simulated engine's module as the tool's package installs it.
cc -shared -fPIC -Wall -Wextra -Werror -I"$root/usr/include" "$examples/example_backend.c" \
  -o "$work/example_backend.so" -ldl
backend=./example_backend.so:$libdir/outports-audio/backends/liboutports_audio_simulated_backend.so
result=$(cd "$work" && "$root/usr/bin/outports-audio" --backend "$backend:box.json" -SPDIF c -sf 48000 \
  2>/dev/null | tail -n 1)
[ "$result" = "result: StatusOk (6)" ] ||
  { echo "the packaged example backend does not reach the packaged simulated engine" >&2; exit 1; }
echo "packages: the host example built against the unpacked -dev packages runs, and so do" \
  "outports-audio and the example backend in front of the packaged simulated engine"
