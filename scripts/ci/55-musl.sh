#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The library on a second C library, musl (Alpine's, and many Buildroot
# boards'), with Debian's musl-tools, to hold the claim that it needs no C++
# runtime and from libc only the memory routines:
#   the library built from its sources with g++ and musl-gcc.specs, without
#   the C++ standard library's headers (-nostdinc++), without exceptions,
#   RTTI or guarded statics, and linked by the C driver against musl alone;
#   its dynamic interface checked as tests/abi checks every build's (the
#   exports, the short list of imports, no libstdc++ or libgcc_s);
#   the stand-in SDK, the README's host (with property functions of its own
#   around it) and the C99 host of tests/abi built with musl-gcc, and run
#   with musl's loader: the README's example line applied ends in StatusOk.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_packages musl-tools g++ gcc cmake binutils

work=build/musl
rm -rf "$work"
mkdir -p "$work/objects"
specs=$(dirname "$(readlink -f "$(command -v musl-gcc)")")/../lib/$(gcc -dumpmachine | sed 's/-gnu$/-musl/')/musl-gcc.specs
[ -f "$specs" ] || specs=$(find /usr/lib -name musl-gcc.specs -print -quit)
[ -f "$specs" ] || { echo "FAILED: no musl-gcc.specs" >&2; exit 1; }

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The library's sources, as src/CMakeLists.txt lists them.
mapfile -t sources < <(sed -n '/^add_library(outports_audio SHARED$/,/^)$/{/\.cpp$/s/^ *//p}' src/CMakeLists.txt)
[ "${#sources[@]}" -gt 10 ] || fail "the library's sources were not found in src/CMakeLists.txt"
flags=(-specs="$specs" -nostdinc++ -std=c++17 -O2 -fPIC -fno-exceptions -fno-rtti
  -fno-threadsafe-statics -fvisibility=hidden -fvisibility-inlines-hidden
  -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Werror
  -DOUTPORTS_AUDIO_BUILDING_LIBRARY -Iinclude -Isrc)
objects=()
for source in "${sources[@]}"; do
  object=$work/objects/$(tr / _ <<<"${source%.cpp}").o
  g++ "${flags[@]}" -c "src/$source" -o "$object" || fail "src/$source does not build against musl"
  objects+=("$object")
done
major=$(sed -n 's/^#define OUTPORTS_AUDIO_VERSION_MAJOR \+\([0-9]\+\).*/\1/p' include/outports_audio.h)
library=$work/liboutports_audio.so.$major
gcc -specs="$specs" -shared -Wl,-soname,liboutports_audio.so.$major \
  -Wl,--version-script=src/outports_audio.map -Wl,--as-needed \
  "${objects[@]}" -o "$library"
ln -sf "liboutports_audio.so.$major" "$work/liboutports_audio.so"
needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd' ')
[ "$needed" = libc.so ] || fail "the musl library needs $needed, not musl's libc.so alone"
cmake -DREADELF=readelf -DLIBRARY="$library" -P tests/abi/check_exports.cmake >"$work/exports.log" 2>&1 ||
  { cat "$work/exports.log"; fail "the musl library's dynamic interface"; }
echo "--- musl: ${#sources[@]} sources built with g++ -nostdinc++ and musl-gcc.specs; needs $needed only"

# The stand-in and the two hosts, with musl-gcc.
musl-gcc -shared -fPIC -O2 -Wall -Wextra -Werror -Isrc -Iinclude -Wl,-soname,libzksdk_stand_in.so.1 \
  sdk/zksdk.c -o "$work/libzksdk_stand_in.so.1"
ln -sf libzksdk_stand_in.so.1 "$work/libzksdk_stand_in.so"

# The README's host, as it stands there, and property functions that answer
# as a freshly booted engine does: no output configuration yet.
awk '/^```c$/ { inside = 1; next } inside && /^```$/ { exit } inside' README.md >"$work/readme_host.c"
grep -q "OutportsAudioApplyOptions" "$work/readme_host.c" || fail "README.md: no C host found"
cat >"$work/readme_host_main.c" <<'EOF'
#include <outports_audio.h>
#include <stdio.h>
#include <string.h>

int configure_audio(uint32_t argc, char *argv[], int32_t engine);

static unsigned writes, reads;

Status set_property(uintptr_t context, uint32_t module, uint32_t property, const void *value,
                    uint32_t size) {
    (void)context, (void)module, (void)property, (void)value, (void)size;
    ++writes;
    return StatusOk;
}

Status get_property(uintptr_t context, uint32_t module, uint32_t property, void *value,
                    uint32_t size) {
    (void)context, (void)module;
    ++reads;
    memset(value, 0, size);
    return property == 4217 ? StatusNoCurrentValue : StatusOk;
}

int main(int argc, char *argv[]) {
    const int result = configure_audio((uint32_t)argc, argv, 0);
    printf("Apply: %s after %u writes and %u reads\n", result == 0 ? "StatusOk" : "failed", writes,
           reads);
    return result == 0 ? 0 : 1;
}
EOF
musl-gcc -std=c99 -O2 -Wall -Wextra -Werror -Iinclude "$work/readme_host.c" "$work/readme_host_main.c" \
  -o "$work/readme_host" -L"$work" -Wl,--as-needed -loutports_audio -lzksdk_stand_in
musl-gcc -std=c99 -O2 -Wall -Wextra -Werror -pedantic -Iinclude -Itests tests/abi/c_host.c \
  -o "$work/c_host" -L"$work" -Wl,--as-needed -loutports_audio -lzksdk_stand_in
for program in readme_host c_host; do
  interpreter=$(readelf -l "$work/$program" | sed -n 's/.*Requesting program interpreter: \(.*\)\]/\1/p')
  [[ "$interpreter" == */ld-musl-* ]] || fail "$program is not a musl program ($interpreter)"
done

# The README's example line (scripts/run-example's).
line=$(sed -n 's/^  set -- //p' scripts/run-example)
[ -n "$line" ] || fail "scripts/run-example: no example line"
# shellcheck disable=SC2086 # the example line is a word list
result=$(LD_LIBRARY_PATH=$work "$work/readme_host" $line) || fail "the README's host: $result"
[[ "$result" == "Apply: StatusOk "* ]] || fail "the README's host: $result"
LD_LIBRARY_PATH=$work "$work/c_host" >"$work/c_host.log" 2>&1 || { cat "$work/c_host.log"; fail "tests/abi/c_host.c"; }
echo "--- musl: the stand-in and both hosts built with musl-gcc; \"$line\": $result; c_host passed"
