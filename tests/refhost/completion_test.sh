#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The generated bash completion, in a real bash as an interactive shell has it:
# bash-completion loaded, then the file; each case sets COMP_WORDS and
# COMP_CWORD as bash does for a Tab and calls the completion function.
#
# completion_test.sh COMPLETION TOOL... (TOOL: the command that runs outports-audio)
set -uo pipefail
completion=$1
shift
loader=/usr/share/bash-completion/bash_completion
[ -r "$loader" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
source "$loader"
# shellcheck disable=SC1090
source "$completion"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# expect WORDS... -- EXPECTED: completes the last of WORDS and compares the
# sorted candidates with the sorted EXPECTED words.
expect() {
  local words=() expected
  while [ "$1" != "--" ]; do
    words+=("$1")
    shift
  done
  shift
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE="${words[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _outports_audio outports-audio "${words[-1]}" "${words[-2]:-}"
  local actual
  actual=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  expected=$(printf '%s\n' "$@" | sort | xargs)
  [ "$actual" = "$expected" ] || fail "${words[*]}<Tab>: got '$actual', expected '$expected'"
}

expect outports-audio -SP -- -SPDIF -SPDIF16BitDownsample -SPDIFPad
expect outports-audio -SPDIF "" -- n u c cnd
expect outports-audio -SPDIF c -DualMode m -- mix
expect outports-audio -SpeakerConfig "" -- C LR LCR LRS LCRS LRLsRs LCRLsRs LCRLsRsSs \
  LRLsRsLssRss LCRLsRsLssRss
expect outports-audio --list -- --list-properties
expect outports-audio --engine "" --

# --fail offers exactly the properties that --list-properties lists.
mapfile -t properties < <("$@" --list-properties --json | sed -n 's/.*"property":\([0-9]*\).*/\1/p')
[ "${#properties[@]}" -eq 33 ] || fail "--list-properties gave ${#properties[@]} properties"
expect outports-audio --fail "" -- "${properties[@]}"

# Every option name: the host's and the library's 58.
mapfile -t options < <(COLUMNS=200 "$@" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p')
expect outports-audio -ltrt "" -- "${options[@]}"

# Files after the options that take one, and after "@".
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/box.conf" "$folder/box.golden.jsonl"
cd "$folder" || exit 1
expect outports-audio --state b -- box.conf box.golden.jsonl
expect outports-audio --expect box.g -- box.golden.jsonl
expect outports-audio @box.c -- @box.conf

[ "$failures" -eq 0 ] || exit 1
echo "completion: every case gives the expected words"
