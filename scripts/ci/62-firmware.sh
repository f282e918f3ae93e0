#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# What firmware build systems and packagers do with the tree, for 32-bit ARM
# hard-float with Debian's cross compiler, without either tool installed:
#   the library alone configured, built and installed with nothing but a
#   compiler (-DBUILD_TESTING=OFF -DOUTPORTS_AUDIO_BUILD_REFHOST=OFF, every
#   other package made unfindable), natively and through a generic cross
#   toolchain given on the command line;
#   the configure, build and install command lines of Buildroot's
#   cmake-package and of Yocto's cmake class, with the toolchain files they
#   write, into staging sysroots under build/firmware; then the installed
#   tree is checked and a host is built against it inside the sysroot,
#   through the CMake package and through pkg-config with
#   PKG_CONFIG_SYSROOT_DIR, and run under qemu;
#   the licence checksums and versions in packaging/ against the tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_packages cmake make ninja-build pkgconf g++-arm-linux-gnueabihf qemu-user rsync \
  nlohmann-json3-dev

source_dir=$(pwd)
work=$source_dir/build/firmware
triplet=arm-linux-gnueabihf
version=$(sed -n 's/^#define OUTPORTS_AUDIO_VERSION_\(MAJOR\|MINOR\|PATCH\) \+\([0-9]\+\).*/\2/p' \
  include/outports_audio.h | paste -sd.)
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Nothing but the compiler: every package the project can look for is made
# unfindable, so that looking for one REQUIRED fails the configure.
bare=(-DBUILD_TESTING=OFF -DOUTPORTS_AUDIO_BUILD_REFHOST=OFF
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON --no-warn-unused-cli)

# check_tree ROOT LIBDIR [VARIANT]: the files a host needs, installed under
# ROOT/usr, and the reference host only in the tools VARIANT.
check_tree() {
  local root=$1 libdir=$2 variant=${3:-library} file
  for file in include/outports_audio.h include/zksdk_stand_in/zksdk.h \
    "$libdir/liboutports_audio.so.1" "$libdir/liboutports_audio.so" \
    "$libdir/libzksdk_stand_in.so.1" "$libdir/libzksdk_stand_in.so" \
    "$libdir/pkgconfig/outports_audio.pc" "$libdir/pkgconfig/zksdk_stand_in.pc" \
    "$libdir/cmake/OutportsAudio/OutportsAudioConfig.cmake" \
    "$libdir/cmake/OutportsAudio/OutportsAudioZksdkStandInTargets.cmake"; do
    [ -e "$root/usr/$file" ] || fail "$root: /usr/$file not installed"
  done
  [ "$variant" = tools ] || [ ! -e "$root/usr/bin/outports-audio" ] ||
    fail "$root: the reference host was installed"
}

# --- the library with a bare compiler
for kind in native arm; do
  build=$work/bare-$kind
  args=("${bare[@]}" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=Release)
  [ "$kind" = arm ] && args+=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=arm
    -DCMAKE_C_COMPILER=$triplet-gcc -DCMAKE_CXX_COMPILER=$triplet-g++)
  cmake -S . -B "$build" "${args[@]}" >"$build.log" 2>&1 || { cat "$build.log"; fail "bare $kind configure"; }
  cmake --build "$build" -j "$(build_jobs)" >>"$build.log" 2>&1 || { cat "$build.log"; fail "bare $kind build"; }
  DESTDIR=$build/root cmake --install "$build" >>"$build.log"
  libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
  check_tree "$build/root" "$libdir"
  echo "--- bare compiler, $kind: configured, built and installed into /usr/$libdir"
done
header=$(readelf -h "$work/bare-arm/root/usr/lib/liboutports_audio.so.1")
grep -q "Machine: *ARM" <<<"$header" ||
  fail "the generic cross toolchain did not build for ARM"

# consume NAME TOOLCHAIN SYSROOT LIBDIR [CMAKE ARGS...]: a host built against
# the tree installed in SYSROOT, through the CMake package with the firmware
# tool's own toolchain file and through pkg-config, then run under qemu.
consume() {
  local name=$1 toolchain=$2 sysroot=$3 libdir=$4
  shift 4
  local build=$work/$name-consumer
  cmake -S tests/abi/consumer -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@" \
    >"$build.log" 2>&1 || { cat "$build.log"; fail "$name: find_package in the sysroot"; }
  cmake --build "$build" >>"$build.log" 2>&1 || { cat "$build.log"; fail "$name: CMake host"; }
  grep -q "OutportsAudio_DIR:PATH=$sysroot/usr/$libdir/cmake/OutportsAudio" "$build/CMakeCache.txt" ||
    fail "$name: the CMake package was not taken from the sysroot"

  local pc=(env PKG_CONFIG_SYSROOT_DIR="$sysroot" PKG_CONFIG_LIBDIR="$sysroot/usr/$libdir/pkgconfig"
    pkg-config outports_audio zksdk_stand_in)
  local cflags libs
  cflags=$("${pc[@]}" --cflags)
  libs=$("${pc[@]}" --libs)
  [[ "$cflags $libs" == *"-I$sysroot/usr/include"* && "$libs" == *"-L$sysroot/usr/$libdir"* ]] ||
    fail "$name: pkg-config does not resolve inside the sysroot: $cflags $libs"
  # shellcheck disable=SC2086 # the flags are word lists
  $triplet-gcc --sysroot="$sysroot" -std=c99 -Wall -Wextra -Werror $cflags \
    tests/abi/consumer/consumer.c -o "$build/consumer-pc" -Wl,--as-needed $libs

  local program
  for program in "$build/consumer" "$build/consumer-pc"; do
    qemu-arm -L /usr/$triplet -E LD_LIBRARY_PATH="$sysroot/usr/$libdir:/usr/$triplet/lib" \
      "$program" >/dev/null || fail "$name: $program does not run"
  done
  echo "--- $name: a host built in the sysroot through CMake and pkg-config runs"
}

# A sysroot as a firmware build keeps it. Debian's cross compiler brings its
# own libc, so the sysroot starts empty and holds only what is installed.
sysroot_toolchain() {
  local file=$1 sysroot=$2
  shift 2
  {
    echo "set(CMAKE_SYSTEM_NAME Linux)"
    echo "set(CMAKE_SYSTEM_PROCESSOR arm)"
    echo "set(CMAKE_C_COMPILER $triplet-gcc)"
    echo "set(CMAKE_CXX_COMPILER $triplet-g++)"
    printf '%s\n' "$@"
    echo "set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)"
    echo "set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)"
    echo "set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)"
  } >"$file"
}

# The source tree that the integrator names (Buildroot's
# BR2_PACKAGE_OUTPORTS_AUDIO_SOURCE_DIR, Yocto's EXTERNALSRC): a checkout,
# without this tree's build folders.
tree=$work/source-tree
copy_source_tree "$tree"

# stage_nlohmann_json SYSROOT: nlohmann-json installed into SYSROOT, as its
# Buildroot package and its Yocto recipe install it (headers and CMake
# package, nothing that depends on the architecture).
stage_nlohmann_json() {
  mkdir -p "$1/usr/include" "$1/usr/share/cmake"
  cp -a /usr/include/nlohmann "$1/usr/include/"
  cp -a /usr/share/cmake/nlohmann_json "$1/usr/share/cmake/"
}

# check_tool ROOT SYSROOT: the command, the simulated engine's backend
# module and the recorder installed under ROOT, and the command applying a
# command line under qemu with the libraries of SYSROOT.
check_tool() {
  local root=$1 sysroot=$2 result
  [ -x "$root/usr/bin/outports-audio" ] || fail "$root: no outports-audio"
  [ -e "$root/usr/lib/outports-audio/backends/liboutports_audio_simulated_backend.so" ] ||
    fail "$root: no simulated backend module"
  [ -e "$root/usr/lib/outports-audio/liboutports_audio_recorder.so" ] ||
    fail "$root: no recorder for --record"
  result=$(qemu-arm -L /usr/$triplet -E LD_LIBRARY_PATH="$sysroot/usr/lib:/usr/$triplet/lib" \
    "$root/usr/bin/outports-audio" -SPDIF c -sf 48000 | tail -n 1)
  [ "$result" = "result: StatusOk (6)" ] || fail "$root: outports-audio does not apply a command line"
}

# --- Buildroot: package/pkg-cmake.mk with the toolchainfile.cmake it writes,
# the local site method's rsync of the named tree, and the out-of-source
# build that OUTPORTS_AUDIO_SUPPORTS_IN_SOURCE_BUILD = NO asks for. Once as
# the package defaults to, once with the tool option (nlohmann-json staged
# first, as its package is a dependency).
for variant in library tools; do
  br=$work/buildroot-$variant
  build_dir=$br/build/outports-audio-$version
  mkdir -p "$br/staging" "$br/target" "$build_dir/buildroot-build"
  refhost=OFF
  if [ "$variant" = tools ]; then
    refhost=ON
    stage_nlohmann_json "$br/staging"
  fi
  sysroot_toolchain "$br/toolchainfile.cmake" "$br/staging" \
    "set(CMAKE_C_FLAGS \"-D_LARGEFILE_SOURCE -D_LARGEFILE64_SOURCE -D_FILE_OFFSET_BITS=64 -O2 -g0 \${CMAKE_C_FLAGS}\" CACHE STRING \"Buildroot CFLAGS\")" \
    "set(CMAKE_CXX_FLAGS \"-D_LARGEFILE_SOURCE -D_LARGEFILE64_SOURCE -D_FILE_OFFSET_BITS=64 -O2 -g0 \${CMAKE_CXX_FLAGS}\" CACHE STRING \"Buildroot CXXFLAGS\")" \
    "set(CMAKE_INSTALL_SO_NO_EXE 0)" \
    "set(CMAKE_SYSROOT \"$br/staging\")" \
    "set(CMAKE_FIND_ROOT_PATH \"$br/staging\")" \
    "set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)" \
    "set(ENV{PKG_CONFIG_SYSROOT_DIR} \"$br/staging\")"
  # (errexit does not hold inside a subshell whose status is tested: &&.)
  (
    rsync -au --chmod=u=rwX,go=rX --exclude .svn --exclude .git --exclude .hg --exclude .bzr \
      --exclude CVS "$tree/" "$build_dir" &&
    cd "$build_dir/buildroot-build" &&
    rm -f CMakeCache.txt &&
    cmake "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$br/toolchainfile.cmake" \
      -DCMAKE_INSTALL_PREFIX="/usr" -DCMAKE_COLOR_MAKEFILE=OFF -DBUILD_DOC=OFF -DBUILD_DOCS=OFF \
      -DBUILD_EXAMPLE=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TEST=OFF -DBUILD_TESTS=OFF -DBUILD_TESTING=OFF \
      -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release -DOUTPORTS_AUDIO_BUILD_REFHOST=$refhost &&
    make -j "$(build_jobs)" &&
    make DESTDIR="$br/staging" install/fast &&
    make DESTDIR="$br/target" install/fast
  ) >"$br/build.log" 2>&1 || { tail -n 60 "$br/build.log"; fail "Buildroot ($variant): configure, build or install"; }
  check_tree "$br/staging" lib "$variant"
  [ -e "$br/target/usr/lib/liboutports_audio.so.1" ] || fail "Buildroot: nothing in the target folder"
  [ "$variant" = library ] || check_tool "$br/target" "$br/staging"
  echo "--- Buildroot ($variant): configured, built, installed into staging and target"
done
consume buildroot "$work/buildroot-library/toolchainfile.cmake" "$work/buildroot-library/staging" lib

# --- Yocto: classes/cmake.bbclass with the toolchain.cmake it writes, from
# the tree named in EXTERNALSRC. The recipe's image (D) becomes the sysroot
# of the recipes that depend on it; the cross tools sit in the native
# sysroot, the only place programs are looked for. Once with the default
# PACKAGECONFIG, once with tools: then the recipe's do_configure:prepend
# first builds the doc generator with the build machine's compiler (BUILD_CC,
# BUILD_CFLAGS) against the native sysroot, here the build machine's /usr.
for variant in library tools; do
  yo=$work/yocto-$variant
  mkdir -p "$yo/image" "$yo/recipe-sysroot" "$yo/recipe-sysroot-native/usr/bin" "$yo/build"
  for tool in gcc g++ ar ranlib nm objcopy objdump readelf strip ld; do
    ln -s "$(command -v $triplet-$tool)" "$yo/recipe-sysroot-native/usr/bin/$triplet-$tool"
  done
  ln -s "$(command -v ninja)" "$yo/recipe-sysroot-native/usr/bin/ninja"
  packageconfig=(-DOUTPORTS_AUDIO_BUILD_REFHOST=OFF)
  if [ "$variant" = tools ]; then
    generator=$yo/doc-generator
    packageconfig=(-DOUTPORTS_AUDIO_BUILD_REFHOST=ON
      -DOUTPORTS_AUDIO_DOC_GENERATOR="$generator/refhost/outports_audio_doc_generator")
    stage_nlohmann_json "$yo/recipe-sysroot"
    (
      CC=gcc CXX=g++ CFLAGS="-O2 -pipe" CXXFLAGS="-O2 -pipe" LDFLAGS="-Wl,-O1" \
        cmake -S "$tree" -B "$generator" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_PREFIX_PATH=/usr &&
      cmake --build "$generator" --target outports_audio_doc_generator -j "$(build_jobs)"
    ) >"$yo/doc-generator.log" 2>&1 || { tail -n 60 "$yo/doc-generator.log"; fail "Yocto: the doc generator"; }
  fi
  flags="-mthumb -mfpu=neon -mfloat-abi=hard --sysroot=$yo/recipe-sysroot -O2 -pipe -g -feliminate-unused-debug-types"
  sysroot_toolchain "$yo/toolchain.cmake" "$yo/recipe-sysroot" \
    "set(CMAKE_AR $yo/recipe-sysroot-native/usr/bin/$triplet-ar CACHE FILEPATH \"Archiver\")" \
    "set(CMAKE_C_FLAGS \"$flags\" CACHE STRING \"CFLAGS\")" \
    "set(CMAKE_CXX_FLAGS \"$flags -fvisibility-inlines-hidden\" CACHE STRING \"CXXFLAGS\")" \
    "set(CMAKE_C_FLAGS_RELEASE \"-DNDEBUG\" CACHE STRING \"Additional CFLAGS for release\")" \
    "set(CMAKE_CXX_FLAGS_RELEASE \"-DNDEBUG\" CACHE STRING \"Additional CXXFLAGS for release\")" \
    "set(CMAKE_FIND_ROOT_PATH \"$yo/recipe-sysroot\" \"$yo/recipe-sysroot-native\")" \
    "set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM ONLY)" \
    "set(CMAKE_PROGRAM_PATH \"/\")" \
    "set(CMAKE_INSTALL_RPATH_USE_LINK_PATH FALSE)"
  (
    cd "$yo/build" &&
    cmake -G Ninja "$tree" -DCMAKE_INSTALL_PREFIX:PATH=/usr \
      -DCMAKE_INSTALL_BINDIR:PATH=bin -DCMAKE_INSTALL_SBINDIR:PATH=sbin \
      -DCMAKE_INSTALL_LIBEXECDIR:PATH=libexec -DCMAKE_INSTALL_SYSCONFDIR:PATH=/etc \
      -DCMAKE_INSTALL_SHAREDSTATEDIR:PATH=../com -DCMAKE_INSTALL_LOCALSTATEDIR:PATH=/var \
      -DCMAKE_INSTALL_LIBDIR:PATH=lib -DCMAKE_INSTALL_INCLUDEDIR:PATH=include \
      -DCMAKE_INSTALL_DATAROOTDIR:PATH=share -DLIB_SUFFIX= -DCMAKE_INSTALL_SO_NO_EXE=0 \
      -DCMAKE_TOOLCHAIN_FILE:FILEPATH="$yo/toolchain.cmake" -DCMAKE_NO_SYSTEM_FROM_IMPORTED=1 \
      -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON -DFETCHCONTENT_FULLY_DISCONNECTED=ON \
      -DCMAKE_EXPORT_COMPILE_COMMANDS:BOOL=ON -DBUILD_TESTING=OFF "${packageconfig[@]}" \
      -Wno-dev &&
    cmake --build "$yo/build" --target all -- -j "$(build_jobs)" &&
    DESTDIR="$yo/image" cmake --build "$yo/build" --target install
  ) >"$yo/build.log" 2>&1 || { tail -n 60 "$yo/build.log"; fail "Yocto ($variant): configure, build or install"; }
  check_tree "$yo/image" lib "$variant"
  if [ "$variant" = tools ]; then
    check_tool "$yo/image" "$yo/image"
    for file in share/man/man1/outports-audio.1 share/bash-completion/completions/outports-audio; do
      [ -s "$yo/image/usr/$file" ] || fail "Yocto (tools): /usr/$file not installed"
    done
  fi
  cp -a "$yo/image/." "$yo/recipe-sysroot/"
  echo "--- Yocto ($variant): configured, built, installed into the image and staged"
done
consume yocto "$work/yocto-library/toolchain.cmake" "$work/yocto-library/recipe-sysroot" lib -G Ninja

# --- the metadata in packaging/ against the tree
recipe=packaging/yocto/outports-audio.bb
grep -q "LIC_FILES_CHKSUM = \"file://LICENSE;md5=$(md5sum <LICENSE | cut -d' ' -f1)\"" "$recipe" ||
  fail "$recipe: LIC_FILES_CHKSUM is not the md5 of LICENSE"
grep -q "^PV = \"$version\"$" "$recipe" || fail "$recipe: PV is not $version"
# Nothing that needs the network by default: no fetched site, no AUTOREV.
if grep -nE '^[A-Z_]*SITE = [a-z]+://|_SITE_METHOD = (git|wget|svn|cvs|hg|bzr|scp|sftp)$' packaging/buildroot/outports-audio/*.mk ||
  grep -nE 'AUTOREV|^SRC_URI \??= "[^"]' "$recipe"; then
  fail "packaging/: a default that fetches from the network"
fi
mk=packaging/buildroot/outports-audio
grep -q "^sha256  $(sha256sum <LICENSE | cut -d' ' -f1)  LICENSE$" "$mk/outports-audio.hash" ||
  fail "$mk/outports-audio.hash: not the sha256 of LICENSE"
grep -q "^OUTPORTS_AUDIO_VERSION = $version$" "$mk/outports-audio.mk" ||
  fail "$mk/outports-audio.mk: the version is not $version"
# The tool starts a thread, and its man page and completion need a doc
# generator that runs on the build machine: what the replays above assume.
tool_option=$(sed -n '/^config BR2_PACKAGE_OUTPORTS_AUDIO_TOOLS$/,/^$/p' "$mk/Config.in")
grep -q "depends on BR2_TOOLCHAIN_HAS_THREADS" <<<"$tool_option" ||
  fail "$mk/Config.in: the tool option does not depend on threads"
grep -q '^PACKAGECONFIG\[tools\] = ".*-DOUTPORTS_AUDIO_DOC_GENERATOR=' "$recipe" ||
  fail "$recipe: the tools PACKAGECONFIG does not pass a doc generator"
echo "--- packaging/: licence checksums and version $version match the tree; the tool needs threads and a doc generator"
