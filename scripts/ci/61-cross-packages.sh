#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The Debian packages cross-built for 32-bit targets, as Debian cross-builds
# (dpkg-buildpackage -a ARCH -Pcross,nocheck), each checked with lintian like
# the native ones and for lintian's large-file support tag, and checked to
# hold the target's objects in the target's multiarch folder. Before that,
# apt-get build-dep -a ARCH (with the tests) is simulated: it must not remove
# any package of the build machine. OUTPORTS_AUDIO_PACKAGE_ARCHES picks the
# architectures (default armhf; mipsel and i386 work too). What is missing is
# installed: the architecture itself (dpkg --add-architecture), its cross
# compilers, and its libc and C++ runtime, which dpkg-shlibdeps reads the
# dependencies from.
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
  need_packages "crossbuild-essential-$arch" "libc6-dev:$arch" "libstdc++-12-dev:$arch"

  rm -rf "$work"
  copy_source_tree "$work/outports-audio"

  # What a cross build that runs the tests would install (no nocheck): a
  # program that runs at build time must come for the build machine, not
  # replace the build machine's own with the target's. apt shows a package of
  # the build machine without an architecture suffix.
  plan=$(cd "$work/outports-audio" && apt-get -s build-dep -a "$arch" ./)
  removed=$(sed -n "s/^Remv \([^ ]*\) .*/\1/p" <<<"$plan" | sed -n "/:/!p; /:$native_arch\$/p")
  [ -z "$removed" ] || { echo "apt-get build-dep -a $arch would remove: ${removed//$'\n'/ }" >&2; exit 1; }

  (cd "$work/outports-audio" && need_build_deps "$arch" cross,nocheck &&
    DEB_BUILD_OPTIONS="nocheck parallel=$(build_jobs)" \
      dpkg-buildpackage -a "$arch" -Pcross,nocheck -us -uc -b >../build.log 2>&1) ||
    { tail -n 80 "$work/build.log"; exit 1; }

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
