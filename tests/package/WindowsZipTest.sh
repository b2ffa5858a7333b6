#!/usr/bin/env bash
# zub-VERSION-windows.zip as scripts/windows-zip.sh writes it from the built
# Windows programs: exactly its five members, checksums that match, the
# zubseal.exe that was built, read-mes a Windows editor shows right (UTF-8
# with a byte-order mark, CRLF) and naming this version, and the same bytes
# when written again by another builder. (tests/wine/release seals and
# opens a file with its zubseal.exe.)
#   WindowsZipTest.sh <folder of the built Windows programs> <version>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
win=$(realpath "$1") version=$2
tmp=$(mktemp -d)
unpack=$tmp/unpacked
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# As it comes without a certificate: zubseal.exe unsigned, as built
# (SignedReleaseTest.sh has the signed one).
unset ZUB_SIGN_CERT ZUB_SIGN_KEY
zip=$("$here/../../scripts/windows-zip.sh" "$win" "$version" "$tmp/first")
[[ $(basename "$zip") == "zub-$version-windows.zip" ]] || fail "the zip is called $(basename "$zip")"
# Another builder: another time zone and umask.
(umask 077 && TZ=Asia/Tokyo "$here/../../scripts/windows-zip.sh" "$win" "$version" "$tmp/second" >/dev/null)
cmp -s "$zip" "$tmp/second/$(basename "$zip")" || fail "two zips of the same programs differ"

members=$(unzip -Z1 "$zip" | sort | paste -sd ' ')
[[ $members == "LICENSE.txt README-en.txt README-ja.txt SHA256SUMS zub.html zubseal.exe" ]] ||
  fail "the zip holds: $members"
unzip -q "$zip" -d "$unpack"
(cd "$unpack" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the members"
[[ $(awk '{ print $2 }' "$unpack/SHA256SUMS" | sort | paste -sd ' ') == "LICENSE.txt README-en.txt README-ja.txt zub.html zubseal.exe" ]] ||
  fail "SHA256SUMS covers: $(awk '{ print $2 }' "$unpack/SHA256SUMS" | paste -sd ' ')"
cmp -s "$win/zubseal.exe" "$unpack/zubseal.exe" || fail "zubseal.exe is not the one built"
cmp -s "$(dirname "$win")/web/zub.html" "$unpack/zub.html" || fail "zub.html is not the page built"

for readme in README-ja.txt README-en.txt; do
  text=$unpack/$readme
  [[ $(head -c 3 "$text" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "$readme has no byte-order mark"
  [[ $(grep -c $'\r$' "$text") == "$(wc -l <"$text")" ]] || fail "$readme has lines without CR"
  head -1 "$text" | grep -q "zub $version " || fail "$readme does not begin with zub $version"
  ! grep -q '@VERSION@' "$text" || fail "$readme keeps a @VERSION@"
done
[[ $(head -1 "$unpack/LICENSE.txt") == $'MIT License\r' ]] || fail "LICENSE.txt is not the licence"
exit $((failures > 0))
