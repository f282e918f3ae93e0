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

# complete LINE WORD...: a Tab at the end of LINE, which bash broke into the
# WORDs; prints the sorted candidates on one line.
complete_line() {
  COMP_LINE=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _outports_audio outports-audio "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]:-}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

# compare LINE ACTUAL EXPECTED...: the candidates against the sorted EXPECTED words.
compare() {
  local line=$1 actual=$2 expected
  shift 2
  expected=$(printf '%s\n' "$@" | sort | xargs)
  [ "$actual" = "$expected" ] || fail "$line<Tab>: got '$actual', expected '$expected'"
}

# expect WORDS... == EXPECTED: completes the last of WORDS, with a space
# between each two.
expect() {
  local words=()
  while [ "$1" != "==" ]; do
    words+=("$1")
    shift
  done
  shift
  compare "${words[*]}" "$(complete_line "${words[*]}" "${words[@]}")" "$@"
}

# expect_typed LINE == EXPECTED: LINE as typed, broken into words as bash
# breaks it, at blanks and around each run of ":" and "=".
expect_typed() {
  local line=$1 words=() word
  shift 2
  for word in $line; do
    while [[ $word =~ ^([^:=]*)([:=]+)(.*)$ ]]; do
      [ -n "${BASH_REMATCH[1]}" ] && words+=("${BASH_REMATCH[1]}")
      words+=("${BASH_REMATCH[2]}")
      word=${BASH_REMATCH[3]}
    done
    [ -n "$word" ] && words+=("$word")
  done
  [[ $line == *" " ]] && words+=("")
  compare "$line" "$(complete_line "$line" "${words[@]}")" "$@"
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

# --fail, --get and --set offer exactly the properties that --list-properties lists.
mapfile -t properties < <("$@" --list-properties --json | sed -n 's/.*"property":\([0-9]*\).*/\1/p')
[ "${#properties[@]}" -eq "$OUTPORTS_AUDIO_TEST_CATALOGUE_PROPERTIES" ] ||
  fail "--list-properties gave ${#properties[@]} properties"
# Each by its number and by its name, spaces written as "-".
mapfile -t names < <("$@" --list-properties --json | sed -n 's/.*"name":"\([^"]*\)".*/\1/p' | tr ' ' '-')
[ "${#names[@]}" -eq "$OUTPORTS_AUDIO_TEST_CATALOGUE_PROPERTIES" ] ||
  fail "--list-properties gave ${#names[@]} names"
expect outports-audio --fail "" == "${properties[@]}" "${names[@]}"
expect outports-audio --get "" == "${properties[@]}" "${names[@]}"
expect outports-audio --set "" == "${properties[@]}" "${names[@]}"
expect outports-audio --get master- == master-clock-factor
expect outports-audio --format "" == full compact

# --fail PROPERTY[:get|:set][=STATUS]: bash breaks the word at ":" and "=",
# and each candidate is what follows the last break.
statuses=(StatusOk StatusUnknownOption StatusBadValue StatusBadState StatusBadParameter
  StatusNoCurrentValue)
expect_typed "outports-audio --fail 4193:" == get set
expect_typed "outports-audio --fail 4193:s" == set
expect_typed "outports-audio --fail 4193=" == "${statuses[@]}"
expect_typed "outports-audio --fail 4193:get=StatusNo" == StatusNoCurrentValue
expect_typed "outports-audio --fail 4193:set=Bad" == BadValue BadState BadParameter
expect_typed "outports-audio --fail 4193:set=StatusBadValue -SP" == -SPDIF -SPDIF16BitDownsample -SPDIFPad
expect_typed "outports-audio --fail 4193=9 --engine " ==

# Every option name, the host's and the library's, before any is given
# (--help lists the host options once more with the actions).
mapfile -t options < <(COLUMNS=200 "$@" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p' | sort -u)
expect outports-audio "" == "${options[@]}"
mapfile -t library < <(printf '%s\n' "${options[@]}" | grep -v '^--')

# Once an option is given, only the options of an action that takes it:
# the action table's rows, as --help shows them.
apply=(--engine --json --fail --state --backend --format)
check=(--check-backend --engine --json --probe-sizes --refused --verbose)
# A library option may also be the board's own line of --check-backend.
expect outports-audio -ltrt "" == "${library[@]}" "${apply[@]}" --timing --expect --verify --check-backend --probe-sizes --refused --verbose
expect outports-audio --verify "" == "${library[@]}" "${apply[@]}" --timing --verify --expect --set
expect outports-audio --expect box.golden.jsonl -ltrt "" == "${library[@]}" "${apply[@]}" --timing --expect --verify
expect outports-audio --set 4179=00010000 "" == "${apply[@]}" --verify --set
expect outports-audio --get 4193 "" == "${apply[@]}" --get
expect outports-audio --state s.json "" == "${library[@]}" "${apply[@]}" --timing --expect --verify --get --set --dump
expect outports-audio --json --sp == --speakers
expect outports-audio --engine 1 --li == --list-properties
expect outports-audio --engine=1 --li == --list-properties
expect outports-audio --show-state s.json "" == --show-state --json
expect outports-audio --check-backend ./board.so "" == "${library[@]}" "${check[@]}"
expect outports-audio --check-backend ./board.so --js == --json
expect outports-audio --probe-sizes "" == "${library[@]}" "${check[@]}"
expect outports-audio --dump -SP ==
expect outports-audio --help "" == --help
expect outports-audio -Mute 1 --li ==
expect outports-audio --jsn --check-backend ./board.so "" == "${library[@]}" "${check[@]}"
# What an @FILE holds is not known here: it narrows nothing.
expect outports-audio @box.conf --check-backend ./board.so "" == "${library[@]}" "${check[@]}"

# After a lone "--" the library's options only, and host options are none.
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
# A host option's value joined to it by "=" completes as the value alone.
expect_typed "outports-audio --state=box.g" == box.golden.jsonl
expect_typed "outports-audio --get=419" == 4190 4191 4193 4194 4195 4198 4199
expect_typed "outports-audio --fail=4193:" == get set
expect_typed "outports-audio --fail=4193=StatusNo" == StatusNoCurrentValue
expect_typed "outports-audio --json=" ==
expect_typed "outports-audio -- --state=b" ==
# --compare: the golden file and every file after it; --record: after its
# "--", a command, then that command's files, never the tool's options.
expect outports-audio --compare box.g == box.golden.jsonl
expect outports-audio --compare box.golden.jsonl box.c == box.conf
expect outports-audio --compare box.golden.jsonl box.conf --js == --json
expect outports-audio --record r.jsonl -- printen == printenv
expect outports-audio --record r.jsonl -- player --st ==
expect outports-audio --record r.jsonl -- player box.c == box.conf

[ "$failures" -eq 0 ] || exit 1
echo "completion: every case gives the expected words"
