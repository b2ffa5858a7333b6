#!/usr/bin/env bash
# Every message of the native programs has its translation in each po/*.po,
# and no catalogue keeps a message the programs no longer have; the formats
# of a translation take the same values as their English text.
#   CatalogueTest.sh <source folder>
# After changing a message: run this, then translate what it lists (or drop
# what it lists as unused) in po/<language>.po.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
mapfile -t sources < <(ls terminal/*.cpp framework/native/*.cpp sealer/native/*.cpp opener/native/*.cpp)
xgettext --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ -o "$work/zub.pot" "${sources[@]}"
failures=0
# The messages of a catalogue, one a line (the first line of a long one).
msgids() {
  awk '/^(#~ )?msgid ""$/ { getline next_line; if (next_line !~ /msgstr/) print next_line; next }
       /^(#~ )?msgid / { print }'
}
report() {  # what, entries
  if [[ -n $2 ]]; then
    echo "FAIL: $1" >&2
    echo "$2" >&2
    failures=$((failures + 1))
  fi
}
for po in po/*.po; do
  msgmerge --quiet --no-fuzzy-matching "$po" "$work/zub.pot" -o "$work/merged.po"
  report "$po lacks translations:" "$(msgattrib --untranslated --no-obsolete --no-wrap "$work/merged.po" | msgids)"
  report "$po keeps messages the programs no longer have:" "$(msgattrib --only-obsolete --no-wrap "$work/merged.po" | msgids)"
  if ! msgfmt --check -o /dev/null "$po" 2>"$work/formats"; then
    report "$po does not compile cleanly:" "$(cat "$work/formats")"
  fi
done
exit $((failures > 0))
