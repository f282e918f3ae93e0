# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Shared by the project's scripts: installing what is missing, and the build
# parallelism. Sourced, not run.

# Installs the Debian packages that are not installed yet (apt-get update
# first, once per run). Works as root, or through sudo where it exists, and
# waits for another apt run to finish instead of failing on its lock.
need_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  if [ -z "${OUTPORTS_AUDIO_APT_UPDATED:-}" ]; then
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
    export OUTPORTS_AUDIO_APT_UPDATED=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# What every build needs.
need_build_tools() {
  need_packages cmake make g++ gcc libgtest-dev libgmock-dev googletest nlohmann-json3-dev pkgconf
}

# Parallel jobs for builds and ctest: OUTPORTS_AUDIO_JOBS, or every core.
build_jobs() {
  echo "${OUTPORTS_AUDIO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# What the 32-bit cross suites and the package checks need on top.
need_cross_tools() {
  need_packages g++-arm-linux-gnueabihf g++-mipsel-linux-gnu g++-i686-linux-gnu qemu-user \
    abigail-tools dpkg
}
