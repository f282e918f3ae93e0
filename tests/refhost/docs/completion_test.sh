#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The generated bash completion, in a real bash as an interactive shell has it:
# bash-completion loaded, then the file; each case sets COMP_WORDS and
# COMP_CWORD as bash does for a Tab and calls the completion function.
#
# completion_test.sh COMPLETION TOOL... (TOOL: the command that runs outports-audio)
# OUTPORTS_AUDIO_TEST_CATALOGUE_PROPERTIES: the number of properties listed.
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

# expect WORDS... == EXPECTED: completes the last of WORDS and compares the
# sorted candidates with the sorted EXPECTED words.
expect() {
  local words=() expected
  while [ "$1" != "==" ]; do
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

expect outports-audio -SP == -SPDIF -SPDIF16BitDownsample -SPDIFPad
expect outports-audio -SPDIF "" == n u c cnd
expect outports-audio -SPDIF c -DualMode m == mix
expect outports-audio -SpeakerConfig "" == C LR LCR LRS LCRS LRLsRs LCRLsRs LCRLsRsSs \
  LRLsRsLssRss LCRLsRsLssRss
expect outports-audio --list == --list-properties
# Where a number is expected, nothing: no option name either.
expect outports-audio --engine "" ==
expect outports-audio -Volume - ==
expect outports-audio -Mute "" ==
expect outports-audio -Mute 1 "" ==
expect outports-audio -ChannelDelay 1 "" ==
expect outports-audio -ChannelDelay 1 2 -SPDIF == -SPDIF -SPDIF16BitDownsample -SPDIFPad
# -ExtClk's one value may be left out, so an option may follow.
expect outports-audio -ExtClk -SP == -SPDIF -SPDIF16BitDownsample -SPDIFPad

# --fail and --get offer exactly the properties that --list-properties lists.
mapfile -t properties < <("$@" --list-properties --json | sed -n 's/.*"property":\([0-9]*\).*/\1/p')
[ "${#properties[@]}" -eq "$OUTPORTS_AUDIO_TEST_CATALOGUE_PROPERTIES" ] ||
  fail "--list-properties gave ${#properties[@]} properties"
expect outports-audio --fail "" == "${properties[@]}"
expect outports-audio --get "" == "${properties[@]}"

# Every option name: the host's and the library's.
mapfile -t options < <(COLUMNS=200 "$@" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p')
expect outports-audio -ltrt "" == "${options[@]}"

# After a lone "--" the library's options only, and host options are none.
mapfile -t library < <(printf '%s\n' "${options[@]}" | grep -v '^--')
expect outports-audio -- "" == "${library[@]}"
expect outports-audio -- --js ==
expect outports-audio --json -- -SPDIF c -SP == -SPDIF -SPDIF16BitDownsample -SPDIFPad
expect outports-audio -- --state "" == "${library[@]}"

# Files after the options that take one, and after "@".
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/sub"
touch "$folder/box.conf" "$folder/box.golden.jsonl" "$folder/sub/inner.conf"
cd "$folder" || exit 1
expect outports-audio --state b == box.conf box.golden.jsonl
expect outports-audio --expect box.g == box.golden.jsonl
expect outports-audio @box.c == @box.conf
expect outports-audio -Mute 1 0 @box.c == @box.conf
# A folder completes with a "/" so that one can go on into it.
expect outports-audio @su == @sub/
expect outports-audio @sub/ == @sub/inner.conf
expect outports-audio -- @box.c ==

[ "$failures" -eq 0 ] || exit 1
echo "completion: every case gives the expected words"
