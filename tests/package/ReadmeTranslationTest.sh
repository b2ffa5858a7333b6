#!/usr/bin/env bash
# README.ja.md stays the README's counterpart: it shows the same screenshots,
# gives the same two commands, and each links the other at the top.
#   ReadmeTranslationTest.sh <source folder>
set -euo pipefail
cd "$1"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pictures() {  # readme
  grep -o -E '!\[[^]]*\]\([^)]*\)' "$1" | sed -E 's/.*\((.*)\)/\1/' | sort -u
}
commands() {  # readme: the commands of the first code block, without comments
  awk '/^```/ { if (inside) exit; inside = 1; next } inside' "$1" | sed -E 's/ *#.*//'
}

missing=$(comm -3 <(pictures README.md) <(pictures README.ja.md))
[[ -z $missing ]] || fail "screenshots in only one of README.md (left) and README.ja.md (right): $missing"
[[ $(commands README.md) == "$(commands README.ja.md)" ]] ||
  fail "the two commands differ: $(commands README.md | paste -sd ' ') / $(commands README.ja.md | paste -sd ' ')"
head -5 README.md | grep -q '](README.ja.md)' || fail "README.md does not link README.ja.md at its top"
head -5 README.ja.md | grep -q '](README.md)' || fail "README.ja.md does not link README.md at its top"
exit $((failures > 0))
