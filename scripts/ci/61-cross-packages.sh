#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The Debian packages cross-built for 32-bit targets, as Debian cross-builds
# (dpkg-buildpackage -a ARCH -Pcross), with the test suite: CMake is given
# qemu-user as the emulator, so each test program is listed and run through
# it. Each is checked with lintian like the native ones and for lintian's
# large-file support tag, and checked to hold the target's objects in the
# target's multiarch folder. Before that, apt-get build-dep -a ARCH is
# simulated: it must not remove any package of the build machine; and
# debian/rules is read as for a build without an emulator, which must skip
# the tests with a line saying why, never run them on the build machine.
# OUTPORTS_AUDIO_PACKAGE_ARCHES picks the architectures (default armhf;
# mipsel and i386 work too). What is missing is installed: the architecture
# itself (dpkg --add-architecture), its cross compilers, and the build
# dependencies, among which libstdc++6 brings the target's C++ runtime that
# dpkg-shlibdeps reads the dependencies from.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_packages debhelper dpkg-dev lintian

version=$(dpkg-parsechangelog -S Version)
native_arch=$(dpkg --print-architecture)
# The ELF machine of each architecture, as readelf names it.
declare -A machines=([armhf]="ARM" [mipsel]="MIPS R3000" [i386]="Intel 80386")

for arch in ${OUTPORTS_AUDIO_PACKAGE_ARCHES:-armhf}; do
  start=$SECONDS
  work=build/packages/$arch
  multiarch=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
  need_foreign_architecture "$arch"
  need_packages "crossbuild-essential-$arch"

  rm -rf "$work"
  copy_source_tree "$work/outports-audio"

  # What the cross build with the tests installs: a program that runs at
  # build time must come for the build machine, not replace the build
  # machine's own with the target's. apt shows a package of the build machine
  # without an architecture suffix.
  plan=$(cd "$work/outports-audio" && apt-get -s build-dep -a "$arch" ./)
  removed=$(sed -n "s/^Remv \([^ ]*\) .*/\1/p" <<<"$plan" | sed -n "/:/!p; /:$native_arch\$/p")
  [ -z "$removed" ] || { echo "apt-get build-dep -a $arch would remove: ${removed//$'\n'/ }" >&2; exit 1; }

  # Without an emulator (here: a qemu name that is nowhere) the tests are
  # skipped, with the reason, and CMake is given no emulator.
  dry_run=$(cd "$work/outports-audio" && CC=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)-gcc \
    dpkg-architecture -a "$arch" -c \
    make -f debian/rules -n QEMU_CPU=nowhere override_dh_auto_configure override_dh_auto_test)
  grep -q "tests skipped: no qemu-nowhere on the build machine to run the $arch test programs" <<<"$dry_run" &&
    ! grep -q CMAKE_CROSSCOMPILING_EMULATOR <<<"$dry_run" ||
    { echo "$dry_run" >&2; echo "debian/rules does not skip the tests without an emulator" >&2; exit 1; }

  (cd "$work/outports-audio" && need_build_deps "$arch" cross &&
    DEB_BUILD_OPTIONS="parallel=$(build_jobs)" \
      dpkg-buildpackage -a "$arch" -Pcross -us -uc -b >../build.log 2>&1) ||
    { tail -n 80 "$work/build.log"; exit 1; }
  qemu=$(grep -o -- "-DCMAKE_CROSSCOMPILING_EMULATOR=[^ ]*" "$work/build.log" | head -n 1)
  [ -n "$qemu" ] && grep -q "^100% tests passed" "$work/build.log" ||
    { echo "the $arch build did not run the test suite under an emulator" >&2; exit 1; }
  echo "--- $arch: $(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$work/build.log") tests passed through ${qemu#*=}"

  lintian --pedantic -I --fail-on error,warning,info,pedantic --tag-display-limit 0 \
    "$work/outports-audio_${version}_${arch}.changes"
  # Large-file support is an experimental tag, shown only with -E; the set of
  # experimental tags changes between lintian versions, so this one is asked
  # for by name.
  lfs=$(lintian -E --tags binary-file-built-without-LFS-support \
    "$work/outports-audio_${version}_${arch}.changes")
  [ -z "$lfs" ] || { echo "$lfs" >&2; exit 1; }

  for package in liboutports-audio1 libzksdk-stand-in1; do
    deb=$work/${package}_${version}_${arch}.deb
    [ "$(dpkg-deb --field "$deb" Architecture)" = "$arch" ] ||
      { echo "$deb: Architecture is not $arch" >&2; exit 1; }
    dpkg-deb --extract "$deb" "$work/root"
  done
  for object in liboutports_audio.so.1 libzksdk_stand_in.so.1; do
    file=$work/root/usr/lib/$multiarch/$object
    [ -e "$file" ] || { echo "$object is not in /usr/lib/$multiarch" >&2; exit 1; }
    header=$(readelf -h "$file")
    grep -q "Machine: *${machines[$arch]}" <<<"$header" ||
      { echo "$object is not an object for $arch" >&2; exit 1; }
  done
  # The man page and the completion come from a generator built for the
  # build machine, since the target's cannot run here.
  contents=$(dpkg-deb --contents "$work/outports-audio_${version}_${arch}.deb")
  for file in usr/share/man/man1/outports-audio.1.gz usr/share/bash-completion/completions/outports-audio; do
    grep -q " \./$file\$" <<<"$contents" ||
      { echo "outports-audio_${arch}.deb lacks /$file" >&2; exit 1; }
  done
  echo "--- $arch: packages built, lintian clean, in $((SECONDS - start)) s"
done
