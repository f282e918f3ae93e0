# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Shared by the project's scripts: installing what is missing, the build
# parallelism, and the source tree that package builds start from. Sourced,
# not run.

# Runs a command as root: directly when root, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Installs the Debian packages that are not installed yet (apt-get update
# first, once per run). Works as root, or through sudo where it exists, and
# waits for another apt run to finish instead of failing on its lock.
need_packages() {
  local missing=() pkg status
  for pkg in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null) || true
    [[ "$status" == *"install ok installed"* ]] || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  apt_update_once
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
}

apt_update_once() {
  if [ -z "${OUTPORTS_AUDIO_APT_UPDATED:-}" ]; then
    as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
    export OUTPORTS_AUDIO_APT_UPDATED=1
  fi
}

# Lets dpkg and apt install packages of the Debian architecture ARCH beside
# the build machine's (multiarch), for cross builds.
need_foreign_architecture() {
  local arch=$1
  [ "$arch" = "$(dpkg --print-architecture)" ] && return 0
  grep -qx "$arch" <<<"$(dpkg --print-foreign-architectures)" && return 0
  echo "adding the architecture $arch"
  as_root dpkg --add-architecture "$arch"
  unset OUTPORTS_AUDIO_APT_UPDATED
}

# need_build_deps ARCH PROFILES: in a source tree, installs what
# debian/control asks for to build for ARCH with those build profiles
# (comma-separated, may be empty), when something is missing.
need_build_deps() {
  local arch=$1 profiles=$2
  dpkg-checkbuilddeps -a "$arch" ${profiles:+-P "$profiles"} >/dev/null 2>&1 && return 0
  echo "installing the build dependencies for $arch${profiles:+ ($profiles)}"
  apt_update_once
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 build-dep -y -qq \
    --no-install-recommends -a "$arch" ${profiles:+-P "$profiles"} ./ >/dev/null
}

# Gives the current user subordinate user and group IDs when it has none,
# 65536 of each after every range already given: unshare --map-auto, with
# which autopkgtest-virt-unshare makes its throwaway system, maps them.
need_subordinate_ids() {
  local user file start
  user=$(id -un)
  need_packages uidmap
  for file in /etc/subuid /etc/subgid; do
    grep -q "^$user:" "$file" 2>/dev/null && continue
    start=$(awk -F: 'BEGIN { end = 100000 } $2 + $3 > end { end = $2 + $3 } END { print end }' \
      "$file" 2>/dev/null || echo 100000)
    echo "giving $user the subordinate IDs $start-$((start + 65535)) in $file"
    if [ "$file" = /etc/subuid ]; then
      as_root usermod --add-subuids "$start-$((start + 65535))" "$user"
    else
      as_root usermod --add-subgids "$start-$((start + 65535))" "$user"
    fi
  done
}

# What every build needs; mandoc and bash-completion check the tool's man
# page and completion, acl and attr (setfacl, setfattr) the attributes that a
# state file's save keeps.
need_build_tools() {
  need_packages cmake make g++ gcc libgtest-dev libgmock-dev googletest nlohmann-json3-dev pkgconf \
    libattr1-dev mandoc bash-completion strace acl attr
}

# Parallel jobs for builds and ctest: OUTPORTS_AUDIO_JOBS, or every core.
build_jobs() {
  echo "${OUTPORTS_AUDIO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# copy_source_tree DEST: the files git knows (tracked, or new and not
# ignored) copied into DEST, so that a package build sees neither build/ nor
# another build's leftovers.
copy_source_tree() {
  local dest=$1 file
  rm -rf "$dest"
  mkdir -p "$dest"
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
  done | xargs -0 cp -a --parents -t "$dest"
}

# What the 32-bit cross suites and the package checks need on top.
need_cross_tools() {
  need_packages g++-arm-linux-gnueabihf g++-mipsel-linux-gnu g++-i686-linux-gnu qemu-user \
    abigail-tools dpkg
}
