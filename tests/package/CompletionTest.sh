#!/usr/bin/env bash
# The bash completions as a user meets them: an interactive bash on a
# terminal, with the bash-completion package and our completions loaded,
# types each command line with Tab (or M-*, which inserts every candidate)
# and runs it; zubseal and zubopen are shell functions there that print the
# words they receive. So the words are checked after readline has inserted
# and quoted them and the shell has parsed them, names with spaces and quotes
# included. The options offered are held to what the programs' --help lists.
#   CompletionTest.sh <zubseal> <zubopen> <completion folder>
set -euo pipefail
zubseal=$(realpath "$1") zubopen=$(realpath "$2") completions=$(realpath "$3")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files" "$work/files/folder"
cd "$work/files"
touch report.txt 'my report.txt' "it's.txt" a.exe B.EXE c.Exe 'our notes.EXE' d.zub

tab=$'\t' all=$'\e*'
# What is typed (Tab or M-* somewhere in it), and the words the command then
# receives, each in <>; or what --help says should be offered.
cases=(
  "zubseal rep$tab"                                  '<report.txt>'
  "zubseal my\\ r$tab"                               '<my report.txt>'
  "zubseal \"my r$tab"                               '<my report.txt>'
  "zubseal it$tab"                                   "<it's.txt>"
  "zubseal my\\ report.txt $all"                     '<my report.txt>'
  "zubseal \"my report.txt\" $all"                   '<my report.txt>'
  "zubseal it\\'s.txt $all"                          "<it's.txt>"
  "zubseal -- -odd $all"                             '<--><-odd>'
  "zubseal --name $all"                              '<--name>'
  "zubseal my\\ report.txt 'a phrase' EX$all"        '<my report.txt><a phrase><EXEC=OFF><EXEC=ON><EXECMSG=OFF><EXECMSG=ON>'
  "zubseal report.txt phrase H${tab}a b"             '<report.txt><phrase><HINT=a><b>'
  "zubseal report.txt phrase EXEC=$all"              '<report.txt><phrase><EXEC=OFF><ON>'
  "zubseal report.txt phrase EXECMSG=OF$tab"         '<report.txt><phrase><EXECMSG=OFF>'
  "zubseal report.txt phrase -exec=of$tab"           '<report.txt><phrase><-exec=OFF>'
  "zubseal report.txt phrase HINT=$all"              '<report.txt><phrase><HINT=>'
  "zubseal report.txt \"HINT=a b\" phrase EXEC=ON H$tab" '<report.txt><HINT=a b><phrase><EXEC=ON><HINT=>'
  "zubseal --password-file pw my\\ report.txt H$tab" '<--password-file><pw><my report.txt><HINT=>'
  "zubseal --password-file=pw report.txt EXEC=O$all" '<--password-file=pw><report.txt><EXEC=OFF><ON>'
  "zubseal -o out.EXE report.txt phrase H$tab"       '<-o><out.EXE><report.txt><phrase><HINT=>'
  "zubseal -yo out.EXE report.txt phrase H$tab"      '<-yo><out.EXE><report.txt><phrase><HINT=>'
  "zubseal --out=out.EXE report.txt $all"            '<--out=out.EXE><report.txt>'
  "zubseal -q report.txt phrase H$tab"               '<-q><report.txt><phrase><HINT=>'
  "zubseal --password-file my\\ r$tab"               '<--password-file><my report.txt>'
  "zubseal -o rep$tab"                               '<-o><report.txt>'
  "zubseal --out=rep$tab"                            '<--out=report.txt>'
  "zubopen $all"                                     '<B.EXE><a.exe><c.Exe><d.zub><folder><our notes.EXE>'
  "zubopen our$tab"                                  '<our notes.EXE>'
  "zubopen d$tab"                                    '<d.zub>'
  "zubopen -o x.txt $all"                            '<-o><x.txt><B.EXE><a.exe><c.Exe><d.zub><folder><our notes.EXE>'
  "zubopen --password-file rep$tab"                  '<--password-file><report.txt>'
  "zubopen --out=rep$tab"                            '<--out=report.txt>'
  "zubopen a.exe $all"                               '<a.exe>'
  "zubopen \"our notes.EXE\" $all"                   '<our notes.EXE>'
  "zubopen --info $all"                              '<--info><B.EXE><a.exe><c.Exe><d.zub><folder><our notes.EXE>'
  # Held to --help: exactly the options and keywords it lists.
  "zubseal -$all"                                    'options'
  "zubopen -$all"                                    'options'
  "zubseal report.txt phrase $all"                   'keywords'
)

# The words a command receives when `typed` is typed in an interactive bash
# session of its own (a line left open, as by an unclosed quote, then gives
# nothing).
received() {  # typed
  {
    echo ". /usr/share/bash-completion/bash_completion"
    echo ". '$completions/zubseal.bash'; . '$completions/zubopen.bash'"
    echo "zubseal() { printf 'WORDS:'; printf '<%s>' \"\$@\"; echo; }; zubopen() { zubseal \"\$@\"; }"
    printf '%s\n' "$1" exit
  } >"$work/input"
  INPUTRC=/dev/null TERM=xterm HISTFILE=/dev/null timeout 20 \
    script -qfc 'bash --norc --noprofile -i' /dev/null <"$work/input" 2>&1 |
    tr -d '\r' | grep -a -o 'WORDS:.*' | grep -a -E '^WORDS:(<.*>)?$' | sed 's/^WORDS://' || true
}

# What --help lists, one a line: "options", every short and long form of
# its option lines ("  -o, --out PATH", "      --name NAME", "  --"), or
# "keywords" ("  EXEC=ON|OFF" as EXEC=).
help_offers() {  # program, "options" or "keywords"
  if [[ $2 == options ]]; then
    "$1" --help | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' | grep -o -E '(^|[ ,])--?[A-Za-z-]*' |
      tr -d ' ,'
  else
    "$1" --help | sed -n -E 's/^ +([A-Z]+=).*/\1/p'
  fi
}
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  typed=${cases[i]} expected=${cases[i + 1]}
  got=$(received "$typed")
  typed=${typed//$tab/<Tab>} typed=${typed//$all/<M-*>}
  if [[ $expected == options || $expected == keywords ]]; then
    program=$([[ $typed == zubseal* ]] && echo "$zubseal" || echo "$zubopen")
    words=$(grep -o -E '<[^>]*>' <<<"$got" | tr -d '<>' | sed -E 's/^([A-Z]+=).*/\1/' | sort -u)
    # The words typed before the candidates are no candidates.
    words=$(comm -23 <(echo "$words") <(tr ' ' '\n' <<<"${typed%<M-\*>}" | sort -u))
    listed=$(help_offers "$program" "$expected" | sort -u)
    [[ -n $listed && $words == "$listed" ]] ||
      fail "$typed: offered $(paste -sd ' ' <<<"$words"), --help lists $(paste -sd ' ' <<<"$listed")"
  elif [[ $got != "$expected" ]]; then
    fail "$typed: received $got, expected $expected"
  fi
done
exit $((failures > 0))
