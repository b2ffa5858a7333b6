#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from this build tree,
# unpacked with dpkg-deb -x into a temporary root, and used from there with
# nothing of the build tree on the way. It must hold the native programs, the
# Windows programs, the manual pages and the completions where a Debian system
# looks for them, and the unpacked programs must seal and open a file and keep
# the promises the README makes about them. lintian must find nothing to
# warn about.
#   PackageTest.sh <build dir> <version>
set -euo pipefail
build=$(realpath "$1") version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_status() {  # expected, what, command...
  local expected=$1 what=$2 status=0
  shift 2
  "$@" >"$tmp/stdout" 2>"$tmp/stderr" || status=$?
  if ((status != expected)); then
    fail "$what: status $status, expected $expected"
    cat "$tmp/stdout" "$tmp/stderr" >&2
  fi
}

# Build and unpack.
if ! (cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/package") >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  echo "FAIL: cpack did not build the package" >&2
  exit 1
fi
debs=("$tmp"/package/*.deb)
if [[ ${#debs[@]} != 1 || ! -f ${debs[0]} ]]; then
  echo "FAIL: expected one .deb, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
[[ $(dpkg-deb -f "$deb" Package) == zub ]] || fail "package name $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version $(dpkg-deb -f "$deb" Version), expected $version"
[[ $(dpkg-deb -f "$deb" Maintainer) != *@localhost* ]] || fail "maintainer $(dpkg-deb -f "$deb" Maintainer)"
if ! lintian --allow-root --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1; then
  fail "lintian:"
  cat "$tmp/lintian.log" >&2
fi
[[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] ||
  fail "architecture $(dpkg-deb -f "$deb" Architecture)"
outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z $outside ]] || fail "files outside /usr: $outside"
root=$tmp/root
dpkg-deb -x "$deb" "$root"

# Every file where Debian looks for it.
for program in zubseal zubopen; do
  [[ -x $root/usr/bin/$program ]] || fail "usr/bin/$program missing or not executable"
  page=$root/usr/share/man/man1/$program.1.gz
  if [[ -f $page ]]; then
    zcat "$page" | grep -q "^\.TH ${program^^} 1 .*\"zub $version\"" ||
      fail "$page is not the manual page of $program $version"
  else
    fail "usr/share/man/man1/$program.1.gz missing"
  fi
  completion=$root/usr/share/bash-completion/completions/$program
  if [[ ! -f $completion ]] || ! grep -q "complete -F _$program $program" "$completion"; then
    fail "completion of $program missing"
  fi
done
for exe in zubopen.exe zubseal.exe; do
  [[ $(head -c 2 "$root/usr/share/zub/$exe" 2>/dev/null) == MZ ]] || fail "usr/share/zub/$exe is not a Windows program"
done
grep -q 'Content-Security-Policy' "$root/usr/share/zub/zub.html" 2>/dev/null || fail "usr/share/zub/zub.html is not the web page"
docs=$root/usr/share/doc/zub
for doc in README.md format.md copyright changelog.gz; do
  [[ -s $docs/$doc ]] || fail "usr/share/doc/zub/$doc missing"
done
grep -q '^License: Expat$' "$docs/copyright" || fail "the copyright file names no licence"
# Every relative link of the installed documents leads to an installed file.
for doc in "$docs"/*.md; do
  while read -r target; do
    [[ -e $docs/${target%%#*} ]] || fail "$(basename "$doc") links $target, which is not installed"
  done < <(grep -o -E '\]\([^)#][^)]*\)' "$doc" | sed -E 's/^\]\((.*)\)$/\1/' | grep -v -E '^[a-z]+:')
done

# The security texts a user reads before sealing anything (the package's
# description and the SECURITY sections of both manual pages) tell the
# formats as the sealers write them: the strong format by name and as the
# default, and the classic format's weaknesses (its own cipher, the checksum,
# the scrambled name, memory-speed guessing) said of the classic format,
# never of sealed files as such. One paragraph a line.
description_paragraphs() {  # deb
  dpkg-deb -f "$1" Description | tail -n +2 | sed 's/^ //' |
    awk '$0 == "." { print joined; joined = ""; next } { joined = joined " " $0 } END { print joined }'
}
security_paragraphs() {  # gzipped manual page
  zcat "$1" | awk '/^\.SH / { inside = ($0 == ".SH SECURITY"); next }
    inside && /^\.PP/ { print joined; joined = ""; next }
    inside { joined = joined " " $0 } END { print joined }' |
    sed -E -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/ \.[A-Z]+ / /g'
}
check_security_text() {  # what, paragraphs
  local paragraph
  grep -qi 'strong format' <<<"$2" || fail "$1 does not name the strong format"
  grep -q 'AES-256-GCM' <<<"$2" || fail "$1 does not say the strong format is AES-256-GCM"
  grep -i 'strong format' <<<"$2" | grep -qi 'default' ||
    fail "$1 does not say the strong format is the default"
  while IFS= read -r paragraph; do
    if grep -qiE "cipher is (its|the format's) own|checksum|only scrambled|any phrase|memory speed" <<<"$paragraph" &&
      ! grep -qi 'classic' <<<"$paragraph"; then
      fail "$1 says this of every sealed file, not of the classic format:$paragraph"
    fi
  done <<<"$2"
}
check_security_text "the package description" "$(description_paragraphs "$deb")"
for program in zubseal zubopen; do
  check_security_text "SECURITY of $program.1" "$(security_paragraphs "$root/usr/share/man/man1/$program.1.gz")"
done

# The unpacked programs at work, in a folder of their own.
export PATH=$root/usr/bin:/usr/bin:/bin
# The messages in English, whatever the caller's locale.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C
for program in zubseal zubopen; do
  [[ $($program --version | head -1) == "$program $version" ]] ||
    fail "$program --version says $($program --version | head -1), not $program $version"
done
work=$tmp/work
mkdir "$work"
cd "$work"
printf '%s\n' 'correct horse battery' >phrase
printf '%s\n' 'wrong horse battery' >wrong
printf '第3四半期の売上報告\n' >報告書.txt
touch -d '2020-05-06 07:08:09' 報告書.txt
expect_status 0 "sealing" zubseal --password-file phrase 報告書.txt "HINT=いつもの合言葉"
[[ -f 報告書.EXE ]] || fail "no 報告書.EXE beside the input"
# The content cannot be read from the sealed file at a glance.
if grep -q -a -F -e '売上報告' -e "$(iconv -f UTF-8 -t CP932 <<<'売上報告')" 報告書.EXE; then
  fail "the content is readable in the sealed file"
fi
stub=$root/usr/share/zub/zubopen.exe
cmp -s -n "$(stat -c %s "$stub")" "$stub" 報告書.EXE ||
  fail "the sealed file does not begin with the packaged zubopen.exe"

# The name and hint are readable without the phrase.
expect_status 0 "--info" zubopen --info 報告書.EXE
grep -qx 'format: strong' "$tmp/stdout" || fail "not sealed in the strong format by default: $(cat "$tmp/stdout")"
grep -qx 'name: 報告書.txt' "$tmp/stdout" || fail "--info does not show the name: $(cat "$tmp/stdout")"
grep -qx '    いつもの合言葉' "$tmp/stdout" || fail "--info does not show the hint: $(cat "$tmp/stdout")"

expect_status 2 "a wrong phrase" zubopen --password-file wrong --out wrong.txt 報告書.EXE
[[ ! -e wrong.txt ]] || fail "a wrong phrase left wrong.txt behind"
# The installed programs find their installed catalogue.
[[ -f $root/usr/share/locale/ja/LC_MESSAGES/zub.mo ]] || fail "usr/share/locale/ja/LC_MESSAGES/zub.mo missing"
if locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  LANG=ja_JP.UTF-8 zubopen --password-file wrong --out wrong.txt 報告書.EXE 2>"$tmp/stderr" || true
  grep -q 'パスワード文が違います。' "$tmp/stderr" || fail "no Japanese message: $(cat "$tmp/stderr")"
fi
expect_status 0 "opening" zubopen --password-file phrase --out restored.txt 報告書.EXE
cmp -s 報告書.txt restored.txt || fail "the restored file differs from the original"
[[ $(stat -c %Y restored.txt) == "$(stat -c %Y 報告書.txt)" ]] || fail "the last-write time was not restored"

# In the classic format an empty file has no content to check a phrase
# against; the strong format's check refuses a wrong phrase all the same.
: >empty.txt
expect_status 0 "sealing an empty file" zubseal --classic --password-file phrase empty.txt EXEC=OFF
expect_status 0 "a classic empty file with a wrong phrase" zubopen --password-file wrong --out empty-out.txt empty.EXE
[[ -f empty-out.txt && ! -s empty-out.txt ]] || fail "the empty file was not restored"
expect_status 0 "sealing an empty file strong" zubseal --yes --password-file phrase empty.txt EXEC=OFF
expect_status 2 "a strong empty file with a wrong phrase" zubopen --password-file wrong --out strong-out.txt empty.EXE
[[ ! -e strong-out.txt ]] || fail "a wrong phrase left strong-out.txt behind"

head -c -1 報告書.EXE >cut.EXE
expect_status 3 "a sealed file cut short" zubopen --password-file phrase --out cut.txt cut.EXE

if ((failures)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "package $(basename "$deb") built, unpacked, sealed and opened"
