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

# stage_json_for_modern_cpp SYSROOT: nlohmann/json installed into SYSROOT
# as Buildroot's json-for-modern-cpp installs it into staging (a
# cmake-package with -DJSON_MultipleHeaders=ON, nothing in the target), and
# as meta-oe's nlohmann-json does: the headers one file per part under
# include/nlohmann, the CMake package under share/cmake and the .pc file
# under share/pkgconfig, none of it for one architecture. Debian's
# nlohmann-json3-dev holds the same files at the same places.
stage_json_for_modern_cpp() {
  local file
  [ -e /usr/include/nlohmann/detail/macro_scope.hpp ] ||
    fail "nlohmann-json3-dev does not hold the headers one file per part"
  mkdir -p "$1/usr/include" "$1/usr/share/cmake" "$1/usr/share/pkgconfig"
  cp -a /usr/include/nlohmann "$1/usr/include/"
  cp -a /usr/share/cmake/nlohmann_json "$1/usr/share/cmake/"
  cp -a /usr/share/pkgconfig/nlohmann_json.pc "$1/usr/share/pkgconfig/"
  for file in include/nlohmann/json.hpp include/nlohmann/json_fwd.hpp \
    share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake share/pkgconfig/nlohmann_json.pc; do
    [ -e "$1/usr/$file" ] || fail "json-for-modern-cpp staging: no /usr/$file"
  done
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
# the package defaults to, once with the tool option (json-for-modern-cpp
# staged first, as its package is a dependency).
for variant in library tools; do
  br=$work/buildroot-$variant
  build_dir=$br/build/outports-audio-$version
  mkdir -p "$br/staging" "$br/target" "$build_dir/buildroot-build"
  refhost=OFF
  if [ "$variant" = tools ]; then
    refhost=ON
    stage_json_for_modern_cpp "$br/staging"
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
# PACKAGECONFIG, once with tools: then outports-audio-native (BBCLASSEXTEND)
# comes first, built with the build machine's compiler against the native
# sysroot (here the build machine's /usr) for its one target, the doc
# generator, which its do_install puts in ${bindir} with the library and the
# stand-in SDK in ${libdir}, and so in the target recipe's native sysroot
# (STAGING_BINDIR_NATIVE); native.bbclass links every native program with a
# run path to that sysroot's libdir.
for variant in library tools; do
  yo=$work/yocto-$variant
  mkdir -p "$yo/image" "$yo/recipe-sysroot" "$yo/recipe-sysroot-native/usr/bin" "$yo/build"
  for tool in gcc g++ ar ranlib nm objcopy objdump readelf strip ld; do
    ln -s "$(command -v $triplet-$tool)" "$yo/recipe-sysroot-native/usr/bin/$triplet-$tool"
  done
  ln -s "$(command -v ninja)" "$yo/recipe-sysroot-native/usr/bin/ninja"
  packageconfig=(-DOUTPORTS_AUDIO_BUILD_REFHOST=OFF)
  if [ "$variant" = tools ]; then
    native=$yo/native
    generator=$yo/recipe-sysroot-native/usr/bin/outports_audio_doc_generator
    packageconfig=(-DOUTPORTS_AUDIO_BUILD_REFHOST=ON -DOUTPORTS_AUDIO_DOC_GENERATOR="$generator")
    stage_json_for_modern_cpp "$yo/recipe-sysroot"
    (
      mkdir -p "$native/build" "$native/image/usr/bin" &&
      cd "$native/build" &&
      CC=gcc CXX=g++ CFLAGS="-O2 -pipe" CXXFLAGS="-O2 -pipe" \
        LDFLAGS="-Wl,-rpath-link,$yo/recipe-sysroot-native/usr/lib -Wl,-rpath,$yo/recipe-sysroot-native/usr/lib -Wl,-O1" \
        cmake -G Ninja "$tree" -DCMAKE_INSTALL_PREFIX:PATH=/usr -DCMAKE_INSTALL_LIBDIR:PATH=lib \
        -DCMAKE_PREFIX_PATH=/usr -DBUILD_TESTING=OFF -DOUTPORTS_AUDIO_BUILD_REFHOST=ON -Wno-dev &&
      cmake --build "$native/build" --target outports_audio_doc_generator -- -j "$(build_jobs)" &&
      DESTDIR="$native/image" cmake --install "$native/build" --component runtime &&
      DESTDIR="$native/image" cmake --install "$native/build" --component sdk-stand-in &&
      install -m 0755 "$native/build/refhost/outports_audio_doc_generator" "$native/image/usr/bin/" &&
      cp -a "$native/image/usr/." "$yo/recipe-sysroot-native/usr/"
    ) >"$yo/native.log" 2>&1 || { tail -n 60 "$yo/native.log"; fail "Yocto: outports-audio-native"; }
    "$generator" man refhost/docs/man/outports-audio.1.in /dev/null ||
      fail "Yocto: outports-audio-native's doc generator does not run from the native sysroot"
    libraries=$(ldd "$generator")
    ! grep -q "$native/build" <<<"$libraries" ||
      fail "Yocto: the native doc generator runs with libraries of its build folder"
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

# --- the metadata in packaging/ against the tree: every copy of the version
# and the licence hashes (scripts/release --check), nothing fetched by
# default, Buildroot names that Buildroot has, and the recipe's assignments.
scripts/release --check
recipe=packaging/yocto/outports-audio_$version.bb
mk=packaging/buildroot/outports-audio
# Nothing that needs the network by default: no fetched site, no AUTOREV.
if grep -nE '^[A-Z_]*SITE = [a-z]+://|_SITE_METHOD = (git|wget|svn|cvs|hg|bzr|scp|sftp)$' "$mk"/*.mk ||
  grep -nE 'AUTOREV|^SRC_URI \??= "[^"]' "$recipe"; then
  fail "packaging/: a default that fetches from the network"
fi

# The Buildroot names the package uses, each one Buildroot has: the
# packages of its DEPENDENCIES and the BR2_ symbols of its Config.in other
# than its own.
known=scripts/ci/62-firmware-buildroot-names.txt
used=$( (sed -n 's/^OUTPORTS_AUDIO_DEPENDENCIES *+\?= *//p' "$mk/outports-audio.mk" | tr ' ' '\n'
  grep -oE '\bBR2_[A-Z0-9_]+' "$mk/Config.in" | grep -v '^BR2_PACKAGE_OUTPORTS_AUDIO') |
  sed '/^$/d' | sort -u)
[ -n "$used" ] || fail "$mk: no Buildroot names found"
unknown=$(grep -vxF -f <(grep -v '^#' "$known" | sed '/^$/d') <<<"$used") || true
[ -z "$unknown" ] || fail "$mk: names that Buildroot does not have (not in $known): ${unknown//$'\n'/ }"
# The tool starts a thread: its option depends on threads.
tool_option=$(sed -n '/^config BR2_PACKAGE_OUTPORTS_AUDIO_TOOLS$/,/^$/p' "$mk/Config.in")
grep -q "depends on BR2_TOOLCHAIN_HAS_THREADS" <<<"$tool_option" ||
  fail "$mk/Config.in: the tool option does not depend on threads"
echo "--- Buildroot: $(wc -l <<<"$used") names of Buildroot's used, each on the list"

# CI has no bitbake: the recipe is read here for the assignments that the
# Yocto replay above stands for. recipe_values NAME prints the value of each
# assignment to NAME (continued lines joined, quotes taken off); recipe_body
# NAME the body of the function NAME.
recipe_values() {
  awk -v name="$1" '
    /^[ \t]*#/ { next }
    { line = line $0 }
    /\\$/ { sub(/\\$/, "", line); next }
    {
      if (index(line, name " ") == 1 || index(line, name "=") == 1) {
        rest = substr(line, length(name) + 1)
        if (match(rest, /^[ \t]*(\?\?=|\?=|:=|\+=|=\+|\.=|=\.|=)[ \t]*"/)) {
          value = substr(rest, RLENGTH + 1)
          sub(/"[ \t]*$/, "", value)
          gsub(/[ \t]+/, " ", value)
          print value
        }
      }
      line = ""
    }' "$recipe"
}
recipe_body() {
  awk -v name="$1" 'index($0, name "() {") == 1 { inside = 1; next } inside && /^}/ { inside = 0 } inside' "$recipe"
}
has_word() {
  [[ " $1 " == *" $2 "* ]]
}
inherits=$(grep '^inherit ' "$recipe" | sed 's/^inherit //' | paste -sd' ')
for class in cmake bash-completion; do
  has_word "$inherits" "$class" || fail "$recipe: does not inherit $class"
done
! has_word "$inherits" pkgconfig || fail "$recipe: inherits pkgconfig, which nothing in it uses"
[ -z "$(recipe_values PV)" ] || fail "$recipe: sets PV, which the file name gives"
[ "$(recipe_values BBCLASSEXTEND)" = native ] || fail "$recipe: BBCLASSEXTEND is not \"native\""
for package in tools doc bash-completion; do
  [ "$(recipe_values "DEBIAN_NOAUTONAME:\${PN}-$package")" = 1 ] ||
    fail "$recipe: debian.bbclass would rename \${PN}-$package (no DEBIAN_NOAUTONAME)"
done
tools_files=$(recipe_values 'FILES:${PN}-tools')
[[ -n "$tools_files" && "$tools_files" != *'${mandir}'* && "$tools_files" != *bash-completion* ]] ||
  fail "$recipe: FILES:\${PN}-tools takes the man page or the completion from \${PN}-doc and \${PN}-bash-completion"
[ -z "$(recipe_body do_configure:prepend)" ] || fail "$recipe: builds something in do_configure"
[ "$(recipe_values PACKAGECONFIG:class-native)" = tools ] &&
  [ "$(recipe_values OECMAKE_TARGET_COMPILE:class-native)" = outports_audio_doc_generator ] &&
  native_install=$(recipe_body do_install:class-native) &&
  grep -q 'install -m 0755 ${B}/refhost/outports_audio_doc_generator ${D}${bindir}/' <<<"$native_install" &&
  grep -q 'cmake --install ${B} --component runtime$' <<<"$native_install" &&
  grep -q 'cmake --install ${B} --component sdk-stand-in$' <<<"$native_install" ||
  fail "$recipe: the native recipe does not build and install the doc generator alone"
[[ "$(recipe_values DEPENDS:append:class-target)" == *"'tools', ' outports-audio-native'"* &&
  "$(recipe_values EXTRA_OECMAKE:append:class-target)" == *"'tools', ' -DOUTPORTS_AUDIO_DOC_GENERATOR=\${STAGING_BINDIR_NATIVE}/outports_audio_doc_generator'"* ]] ||
  fail "$recipe: the tools PACKAGECONFIG does not take the doc generator from outports-audio-native"
[[ "$(recipe_values 'PACKAGECONFIG[tools]')" == "-DOUTPORTS_AUDIO_BUILD_REFHOST=ON,-DOUTPORTS_AUDIO_BUILD_REFHOST=OFF,nlohmann-json" ]] ||
  fail "$recipe: PACKAGECONFIG[tools] is not what the replay above passes"
# Every FILES entry names something that the tools image holds.
image=$work/yocto-tools/image
for entry in $(recipe_values 'FILES:${PN}-zksdk-stand-in') $(recipe_values 'FILES:${PN}-zksdk-stand-in-dev') \
  $tools_files; do
  path=$(sed 's|\${libdir}|/usr/lib|; s|\${bindir}|/usr/bin|; s|\${includedir}|/usr/include|;
    s|\${SOLIBSDEV}|.so|; s|\${SOLIBS}|.so.*|' <<<"$entry")
  compgen -G "$image$path" >/dev/null || fail "$recipe: FILES entry $entry matches nothing in the image"
done
echo "--- packaging/: versions and licence hashes as the header and LICENSE say; the recipe's" \
  "name, classes, package names, native doc generator and FILES as the replays above"
