#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The Debian packages of the build machine's architecture, made as a
# distribution makes them, from the release tarball:
#   the tarball of the tree, as scripts/release makes it, twice: the same
#   bytes, and neither debian/ nor .ci/ in it;
#   scripts/release itself, releasing the next patch version in a
#   repository made from the tree;
#   the source package (3.0 (quilt), the tarball as
#   outports-audio_VERSION.orig.tar.gz and debian/ from the tree beside it)
#   and the binary packages with the test suite under Debian's hardening
#   flags, in one dpkg-buildpackage;
#   no compiler warning under those flags, and no dpkg-shlibdeps warning;
#   lintian --pedantic -I on the source and binary packages, with no tag
#   left that is not overridden;
#   the source package unpacked with dpkg-source -x into a second folder and
#   built there: the same binary packages, byte for byte;
#   binary-only rebuilds as a binNMU (1.0.0-1+b1) and as a stable update
#   (1.0.0-1+deb12u1) would make them, and the version guard of debian/rules
#   refusing a changelog of another upstream version;
#   the autopkgtest of debian/tests, in a throwaway Debian system
#   (autopkgtest-virt-unshare): nothing is installed on the build machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
need_build_tools
need_packages debhelper dpkg-dev lintian autopkgtest mmdebstrap

work=build/packages/native
arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -S Version)
upstream=$(sed 's/^[0-9]*://; s/-[^-]*$//' <<<"$version")
rm -rf "$work"
mkdir -p "$work"
start=$SECONDS
# report MESSAGE: one line of the step's report, with the seconds since the
# last one.
report() {
  echo "$* ($((SECONDS - start)) s)"
  start=$SECONDS
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# --- the release tarball
tarball=$(scripts/release --tarball --worktree --output "$work/release")
again=$(scripts/release --tarball --worktree --output "$work/release-again")
cmp -s "$tarball" "$again" || fail "two tarballs of the same tree differ"
(cd "$work/release" && sha256sum -c --quiet "$(basename "$tarball").sha256")
listing=$(tar -tzf "$tarball")
top=outports-audio-$upstream
[ "$(cut -d/ -f1 <<<"$listing" | sort -u)" = "$top" ] || fail "the tarball is not all under $top/"
left_in=$(grep -E "^$top/(debian|\.ci)/" <<<"$listing") || true
[ -z "$left_in" ] || fail "the tarball holds what export-ignore leaves out: ${left_in%%$'\n'*}"
grep -qx "$top/include/outports_audio.h" <<<"$listing" || fail "the tarball lacks the header"
report "tarball: $(basename "$tarball"), $(wc -l <<<"$listing") entries, the same bytes twice, no debian/ or .ci/"

# --- scripts/release itself, in a repository of its own made from this
# tree (tagged v$upstream): a release of the next patch version, its tag and
# its tarball.
repo=$work/release-repo
copy_source_tree "$repo"
next=${upstream%.*}.$((${upstream##*.} + 1))
(
  cd "$repo" &&
  export GIT_AUTHOR_NAME=CI GIT_AUTHOR_EMAIL=ci@outports-audio.invalid GIT_COMMITTER_NAME=CI \
    GIT_COMMITTER_EMAIL=ci@outports-audio.invalid GIT_AUTHOR_DATE="2027-01-01T12:00:00Z" \
    GIT_COMMITTER_DATE="2027-01-01T12:00:00Z" &&
  git init -q && git add -A && git commit -q -m "The tree" && git tag -a -m "v$upstream" "v$upstream" &&
  echo "# a change" >>scripts/test && git commit -q -am "A change after $upstream" &&
  scripts/release "$next" --date 2027-01-15 --output ../release-out
) >"$work/release-repo.log" 2>&1 || { cat "$work/release-repo.log"; fail "scripts/release $next"; }
(
  cd "$repo" &&
  [ "$(git cat-file -t "v$next")" = tag ] &&
  [ -z "$(git status --porcelain)" ] &&
  grep -q "^#define OUTPORTS_AUDIO_VERSION_PATCH ${next##*.}$" include/outports_audio.h &&
  [ "$(dpkg-parsechangelog -S Version)" = "$next-1" ] &&
  [ -f "packaging/yocto/outports-audio_$next.bb" ] &&
  grep -qx ".Dd January 15, 2027" refhost/docs/man/outports-audio.1.in &&
  grep -qx "## $next (2027-01-15)" NEWS.md &&
  grep -qx -- "- A change after $upstream" NEWS.md &&
  scripts/release --check >/dev/null &&
  scripts/release --tarball "v$next" --output ../release-again >/dev/null
) || { cat "$work/release-repo.log"; fail "scripts/release $next did not write every copy, commit and tag"; }
cmp -s "$work/release-out/outports-audio-$next.tar.gz" "$work/release-again/outports-audio-$next.tar.gz" ||
  fail "the tarball of v$next differs from the one scripts/release wrote"
(cd "$work/release-out" && sha256sum -c --quiet "outports-audio-$next.tar.gz.sha256")
report "scripts/release: $next written into every copy, committed, tagged v$next, tarball reproduced"

# --- the source and binary packages from the tarball
first=$work/first
mkdir -p "$first"
cp "$tarball" "$first/outports-audio_$upstream.orig.tar.gz"
tar -xzf "$tarball" -C "$first"
git ls-files -z --cached --others --exclude-standard debian | xargs -0 cp -a --parents -t "$first/$top"
(cd "$first/$top" && need_build_deps "$arch" "" &&
  DEB_BUILD_OPTIONS="parallel=$(build_jobs)" dpkg-buildpackage -us -uc >../build.log 2>&1) ||
  { tail -n 80 "$first/build.log"; fail "the package build"; }
grep -q "^dpkg-source: info: building outports-audio using existing ./outports-audio_$upstream.orig.tar.gz$" \
  "$first/build.log" || fail "the source package was not built from the release tarball"
grep -q "^100% tests passed" "$first/build.log" || fail "the native package build did not run the test suite"
# Debian's flags (_FORTIFY_SOURCE among them) mark more calls
# warn_unused_result than a plain build does: under them the build stays
# free of compiler warnings too. dpkg-shlibdeps' four lines about the SDK
# routines are dropped by debian/rules; any other is a warning here.
warnings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: |^dpkg-shlibdeps: warning: |jobserver unavailable' \
  "$first/build.log") || true
[ -z "$warnings" ] || { echo "$warnings" >&2; fail "warnings in the package build"; }

lintian --pedantic -I --fail-on error,warning,info,pedantic --tag-display-limit 0 \
  "$first/outports-audio_${version}_$arch.changes"
report "source and $arch packages built with the test suite; lintian: no tag on them"

# --- the source package unpacked and built again, elsewhere: the same bytes.
# No tests: they put nothing into the packages (nocheck also configures
# without them, so the comparison shows that too).
second=$work/second-folder/with-a-longer-name
mkdir -p "$second"
dpkg-source -x "$first/outports-audio_$version.dsc" "$second/$top" >"$second/source.log" 2>&1 ||
  { cat "$second/source.log"; fail "dpkg-source -x"; }
(cd "$second/$top" && DEB_BUILD_OPTIONS="nocheck parallel=$(build_jobs)" dpkg-buildpackage -us -uc -b \
  >../build.log 2>&1) || { tail -n 80 "$second/build.log"; fail "the build from the unpacked source"; }
different=0
for deb in "$first"/*.deb; do
  other=$second/$(basename "$deb")
  if ! cmp -s "$deb" "$other"; then
    echo "not reproducible: $(basename "$deb")" >&2
    different=1
    need_packages diffoscope-minimal
    diffoscope --text - "$deb" "$other" | head -n 120 || true
  fi
done
[ "$different" -eq 0 ] || exit 1
report "reproducible: $(ls "$first"/*.deb | wc -l) packages byte for byte equal from the tarball and from the unpacked source"

# --- versions: a binNMU and a stable update rebuild the binary packages
# from the built tree (-B -nc, as a buildd's binNMU is binary-only; no
# debug packages, which the version changes nothing in); the
# guard in debian/rules compares only the upstream part.
for revision in 1.0.0-1+b1:"binary-only=yes" 1.0.0-1+deb12u1:""; do
  new=${revision%%:*} extra=${revision#*:}
  new=$upstream${new#1.0.0}
  {
    echo "outports-audio ($new) bookworm; urgency=low${extra:+, $extra}"
    echo
    echo "  * Rebuild for CI."
    echo
    echo " -- CI <ci@outports-audio.invalid>  $(date -u -R -d @"$(git log -1 --format=%ct)")"
    echo
    cat "$first/$top/debian/changelog"
  } >"$work/changelog.$new"
  cp "$work/changelog.$new" "$first/$top/debian/changelog"
  (cd "$first/$top" && DEB_BUILD_OPTIONS="noddebs parallel=$(build_jobs)" dpkg-buildpackage -us -uc -B -nc \
    >"../build.$new.log" 2>&1) || { tail -n 40 "$first/build.$new.log"; fail "the $new build"; }
  deb=$first/liboutports-audio-dev_${new}_$arch.deb
  [ "$(dpkg-deb --field "$deb" Version)" = "$new" ] || fail "$deb: not version $new"
  grep -q "liboutports-audio1 (= $new)" <<<"$(dpkg-deb --field "$deb" Depends)" ||
    fail "$deb: does not depend on liboutports-audio1 (= $new)"
  report "version $new: built"
done
# A changelog of another upstream version is refused before anything runs.
guard=$work/guard
mkdir -p "$guard/include"
cp -a "$first/$top/debian" "$guard/"
cp include/outports_audio.h "$guard/include/"
sed -i "1s/($upstream-/(9.9.9-/" "$guard/debian/changelog"
message=$(cd "$guard" && make -f debian/rules -n clean 2>&1) && fail "debian/rules took 9.9.9-1"
grep -q "debian/changelog says 9.9.9, include/outports_audio.h says $upstream" <<<"$message" ||
  fail "debian/rules refused 9.9.9-1 without saying why: $message"
report "version guard: 9.9.9-1 refused"

# --- the autopkgtest, in a Debian system of its own. Its root file system
# is made once with mmdebstrap, with the tests' dependencies already in it,
# and kept (OUTPORTS_AUDIO_CACHE_DIR, default ~/.cache/outports-audio) for
# a week.
need_subordinate_ids
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
cache=${OUTPORTS_AUDIO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/outports-audio}
rootfs=$cache/autopkgtest-$codename-$arch.tar
if [ ! -s "$rootfs" ] || [ -n "$(find "$rootfs" -mtime +6)" ]; then
  mkdir -p "$cache"
  echo "making the autopkgtest root file system $rootfs"
  rm -rf "$rootfs" "$cache/new-$(basename "$rootfs")"
  mmdebstrap --quiet --variant=apt --include=apt-utils,cmake,dpkg-dev,gcc,libc6-dev,make,pkgconf "$codename" \
    "$cache/new-$(basename "$rootfs")" >"$work/mmdebstrap.log" 2>&1 ||
    { cat "$work/mmdebstrap.log"; fail "mmdebstrap"; }
  mv "$cache/new-$(basename "$rootfs")" "$rootfs"
fi
autopkgtest "$first/outports-audio_${version}_$arch.changes" \
  -- unshare --release "$codename" --arch "$arch" --tarball "$rootfs" >"$work/autopkgtest.log" 2>&1 ||
  { tail -n 60 "$work/autopkgtest.log"; fail "autopkgtest"; }
grep -q "^installed-use *PASS" "$work/autopkgtest.log" ||
  { tail -n 30 "$work/autopkgtest.log"; fail "autopkgtest did not pass installed-use"; }
report "autopkgtest: installed-use passed in a throwaway $codename system"
