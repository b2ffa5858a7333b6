#!/usr/bin/env bash
# Writes zub-VERSION-windows.zip, the release for Windows users: zubseal.exe,
# the web page zub.html (which scripts/build.sh writes beside the folder of
# the Windows programs, in web/), a read-me in Japanese and one in English,
# the licence, and SHA256SUMS over those. Texts as Windows editors take them (UTF-8 with a byte-order mark,
# CRLF); every member with the same time and in the same order, so that the
# same programs give the same zip. With ZUB_SIGN_CERT and ZUB_SIGN_KEY,
# zubseal.exe is signed first (scripts/sign-sealer.sh), and the sums cover
# the signed program.
#   scripts/windows-zip.sh <folder of the built Windows programs> <version> <output folder>
# The members' time is SOURCE_DATE_EPOCH, or else the last commit's.
set -euo pipefail
win=$(realpath "$1") version=$2 out=$(realpath -m "$3")
repo=$(cd "$(dirname "$0")/.." && pwd)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$repo" log -1 --format=%ct 2>/dev/null || echo 315532800)}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
windows_text() {  # source, destination
  { printf '\xef\xbb\xbf'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$1"; } >"$2"
}
cp "$win/zubseal.exe" "$stage/zubseal.exe"
cp "$(dirname "$win")/web/zub.html" "$stage/zub.html"
"$repo/scripts/sign-sealer.sh" "$stage/zubseal.exe"
windows_text "$repo/packaging/windows/README-ja.txt" "$stage/README-ja.txt"
windows_text "$repo/packaging/windows/README-en.txt" "$stage/README-en.txt"
sed 's/$/\r/' "$repo/LICENSE" >"$stage/LICENSE.txt"
members=(zubseal.exe zub.html README-ja.txt README-en.txt LICENSE.txt)
(cd "$stage" && sha256sum "${members[@]}" >SHA256SUMS)
members+=(SHA256SUMS)

zip=$out/zub-$version-windows.zip
mkdir -p "$out"
rm -f "$zip"
(
  cd "$stage"
  chmod 644 "${members[@]}"
  TZ=UTC touch -d "@$epoch" "${members[@]}"
  TZ=UTC zip -q -X -D "$zip" "${members[@]}"
)
echo "$zip"
