#!/usr/bin/env bash
# The manual page docs/spotplan.1 renders without a warning from groff, has the sections of
# a command's page, and names every file the program reads or writes and every option it
# takes.
#
#   man_page_test.sh SOURCE_DIR
set -euo pipefail
source=$1
page=$source/docs/spotplan.1

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
text=$(MANWIDTH=80 man --warnings=w -l "$page" 2>"$warnings")
[ -s "$warnings" ] && fail "groff warns about docs/spotplan.1:"$'\n'"$(cat "$warnings")"

# The text of one section, from its heading to the next one.
section() { awk -v name="$1" '/^[A-Z]/ {inside = ($0 == name); next} inside' <<<"$text"; }

for name in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  [ -n "$(section "$name")" ] || fail "no section $name"
done

# File names as the sources write them; the log's date pattern as YYYY_MM_DD_HH_MM_SS.
files=$(grep -rhoE '"[a-z_]+\.(xlsx|json)"|"log_\{:[%A-Za-z_]+\}\.txt"' "$source/src" | tr -d '"' |
  sed 's/{:\(.*\)}/\1/; s/%Y/YYYY/; s/%m/MM/; s/%d/DD/; s/%H/HH/; s/%M/MM/; s/%S/SS/' | sort -u)
[ -n "$files" ] || fail "no file names found in the sources"
for name in $files; do
  grep -qxF "       $name" <<<"$(section FILES)" || fail "FILES does not describe $name"
done

# Long options as the sources write them.
for option in $(grep -rhoE '"--[a-z][a-z-]*"' "$source/src" | tr -d '"' | sort -u); do
  grep -qE "^       $option( |$)" <<<"$(section OPTIONS)" || fail "OPTIONS does not describe $option"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of docs/spotplan.1 failed" >&2
  exit 1
fi
echo "docs/spotplan.1: renders cleanly, names $(wc -w <<<"$files") files"
