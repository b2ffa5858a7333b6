#!/usr/bin/env bash
# The manual pages against the programs: every option and keyword that
# --help lists is a tagged entry of the page's OPTIONS, and no entry there is
# missing from --help; the same for the exit statuses. With groff present,
# the pages also format without a warning.
#   ManPageTest.sh <zubseal> <zubopen> <man page folder>
set -euo pipefail
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=HelpOptions.sh
. "$here/HelpOptions.sh"
failures=0

# Every tag line (the line after .TP) in a section, without its macro, font
# escapes and quotes.
section_tag_lines() {  # page section
  awk -v section="$2" '
    /^\.SH / { inside = ($0 == ".SH " section || $0 == ".SH \"" section "\"") ; next }
    inside && tagged { print; tagged = 0; next }
    inside && /^\.TP/ { tagged = 1 }' "$1" |
    sed -E -e 's/^\.[A-Z]+ //' -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/"//g'
}

# The options and keywords the tags of OPTIONS name ("-o, --out PATH" both).
section_options() {  # page
  section_tag_lines "$1" OPTIONS | option_words | sort -u
}

# The first word of every tag of a section.
section_tags() {  # page section
  section_tag_lines "$1" "$2" | awk '{ print $1 }' | sort -u
}

compare() {  # what, expected (from --help), found (in the page)
  if [[ $2 != "$3" ]]; then
    echo "FAIL: $1" >&2
    diff <(echo "$2") <(echo "$3") | sed -n 's/^[<>]/  &/p' >&2 || true
    echo "  (< only in --help, > only in the manual page)" >&2
    failures=$((failures + 1))
  fi
}

for program in "$1" "$2"; do
  name=$(basename "$program")
  page=$3/$name.1
  compare "$name: options" "$(help_options "$program")" "$(section_options "$page")"
  compare "$name: exit statuses" "$(help_exit_statuses "$program")" "$(section_tags "$page" "EXIT STATUS")"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -K utf8 -ww -z "$page" 2>&1)
    if [[ -n $warnings ]]; then
      echo "FAIL: $name.1 formats with warnings:" >&2
      echo "$warnings" >&2
      failures=$((failures + 1))
    fi
  fi
done
exit $((failures > 0))
