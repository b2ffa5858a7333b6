#!/usr/bin/env bash
# The bash completions against the programs: every option --help lists is
# offered after "-", zubseal offers its keywords after the file and phrase and
# files first, and zubopen offers sealed programs (.exe in any case) and
# folders, not other files.
#   CompletionTest.sh <zubseal> <zubopen> <completion folder>
set -euo pipefail
here=$(dirname "$0")
# shellcheck source-path=SCRIPTDIR source=HelpOptions.sh
. "$here/HelpOptions.sh"
zubseal=$(realpath "$1") zubopen=$(realpath "$2") completions=$(realpath "$3")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The candidates for a command line with the cursor at its end, one a line.
complete_line() {  # completion file, function, line
  bash -c '. "$1"; COMP_LINE=$3; COMP_POINT=${#3}; "$2"; printf "%s\n" "${COMPREPLY[@]}"' _ "$@" | sort -u
}

expect_offered() {  # what, wanted (lines), offered (lines)
  local missing
  missing=$(comm -23 <(echo "$2" | sort -u) <(echo "$3" | sort -u))
  [[ -z $missing ]] || fail "$1: not offered: ${missing//$'\n'/ }"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir folder
touch report.txt a.exe B.EXE c.Exe notes.txt

seal=$completions/zubseal.bash open=$completions/zubopen.bash
expect_offered "zubseal -" "$(help_options "$zubseal" | grep '^-')" "$(complete_line "$seal" _zubseal 'zubseal -')"
expect_offered "zubopen -" "$(help_options "$zubopen" | grep '^-')" "$(complete_line "$open" _zubopen 'zubopen -')"

keywords=$(help_options "$zubseal" | grep '=$')
offered=$(complete_line "$seal" _zubseal 'zubseal report.txt phrase ' | sed -E 's/^([A-Z]+=).*/\1/')
expect_offered "zubseal keywords after the phrase" "$keywords" "$offered"
offered=$(complete_line "$seal" _zubseal 'zubseal --password-file pw report.txt ' | sed -E 's/^([A-Z]+=).*/\1/')
expect_offered "zubseal keywords after a file with --password-file" "$keywords" "$offered"
[[ $(complete_line "$seal" _zubseal 'zubseal report.txt phrase EXEC=') == $'OFF\nON' ]] ||
  fail "zubseal EXEC= does not offer ON and OFF"
[[ -z $(complete_line "$seal" _zubseal 'zubseal report.txt ') ]] || fail "zubseal offers something for the phrase"
[[ $(complete_line "$seal" _zubseal 'zubseal rep') == report.txt ]] || fail "zubseal does not offer the file"

[[ $(complete_line "$open" _zubopen 'zubopen ') == $'B.EXE\na.exe\nc.Exe\nfolder' ]] ||
  fail "zubopen offers: $(complete_line "$open" _zubopen 'zubopen ' | tr '\n' ' ')"
exit $((failures > 0))
