#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The generated man page: lint-clean with mandoc down to its style messages,
# it refers to no other manual (the packages depend on none that has one, so
# the result cannot depend on what else is installed), and it documents every
# host option that --help lists and every library option.
#
# man_page_test.sh PAGE TOOL... (TOOL: the command that runs outports-audio)
# OUTPORTS_AUDIO_TEST_HELP_ROWS: the number of library options.
set -euo pipefail
page=$1
shift
command -v mandoc >/dev/null || { echo "mandoc is not installed"; exit 77; }

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

lint=$(mandoc -Tlint -W style "$page" 2>&1) || true
[ -z "$lint" ] || fail "mandoc -Tlint -W style: $lint"
references=$(grep '^\.Xr' "$page") || true
[ -z "$references" ] || fail "refers to other manuals: $references"

# An option in the page heads a list item, ".It Fl name", which shows as
# "-name"; "\-" is a dash that roff keeps as it is.
documented=$(sed -n 's/^\.It Fl \([^ ]*\).*/-\1/p' "$page" | sed 's/\\-/-/g')
help=$(COLUMNS=200 "$@" --help)
options=$(printf '%s\n' "$help" | sed -n 's/^  \(-[^ ]*\).*/\1/p')
for option in $options; do
  grep -qxF -- "$option" <<<"$documented" || fail "$option is not in the page"
done
count=$(printf '%s\n' "$options" | grep -c '^-[^-]') || true
rows=$OUTPORTS_AUDIO_TEST_HELP_ROWS
[ "$count" -eq "$rows" ] || fail "--help lists $count library options, not $rows"

# The rendered page carries the sections a reader looks for, and a footer
# that names the project and its version rather than an operating system.
rendered=$(mandoc -Tascii "$page" | col -b)
version=$("$@" --version)
footer=$(printf '%s\n' "$rendered" | tail -n 1)
case $footer in "outports_audio ${version#outports-audio }"*) ;; *) fail "footer: $footer" ;; esac
for section in SYNOPSIS "HOST OPTIONS" "ACTIONS AND THEIR OPTIONS" "LIBRARY OPTIONS" "TRACE FORMAT" "JSON OUTPUT" \
  "STATE FILE" "OPTION FILES" "GOLDEN TRACES" BACKENDS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" <<<"$rendered" || fail "no section $section"
done

# The page's actions are --help's, each with the options it takes, in the
# order of the action table; the synopsis has one line for each.
squeezed=$(printf '%s\n' "$rendered" | sed -n '/^ACTIONS AND THEIR OPTIONS$/,/^LIBRARY OPTIONS$/p' |
  tr -s ' \t\n' '   ')
names=() texts=()
while read -r name rest; do
  case $rest in
  *Takes*) texts+=("Takes${rest#*Takes}") ;;
  *Wins*) texts+=("Wins${rest#*Wins}") ;;
  *) fail "action $name: --help says nothing of its options" && continue ;;
  esac
  names+=("$name")
done < <(printf '%s\n' "$help" | sed -n '/^Actions/,/^$/p' | grep '^  [^ ]')
actions=${#names[@]}
for ((i = 0; i < actions; i++)); do
  name=${names[i]} next=${names[i + 1]:-}
  [[ $squeezed == *" $name "* ]] || { fail "action $name is not in the page" && continue; }
  squeezed=${squeezed#*" $name "}
  item=$squeezed
  [ -z "$next" ] || item=${item%%" $next "*}
  [[ $item == *"${texts[i]}"* ]] || fail "action $name: \"${texts[i]}\" is not in the page"
done
[ "$actions" -gt 2 ] || fail "--help lists $actions actions"
synopsis=$(printf '%s\n' "$rendered" | sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' | grep -c '^ *outports-audio') || true
[ "$synopsis" -eq "$actions" ] || fail "the synopsis has $synopsis lines for $actions actions"

[ "$failures" -eq 0 ] || exit 1
echo "man page: lint-clean, every option of --help documented"
