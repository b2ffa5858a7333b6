#!/usr/bin/env bash
# Builds a release from the last commit, in a clean folder of its own: the
# Debian package, zub-VERSION-windows.zip (scripts/windows-zip.sh) and the
# web page zub.html, and SHA256SUMS over the three, all in OUTDIR. Refuses uncommitted changes, and a
# stub that is not the one the list of released stubs gives this version.
# With ZUB_SIGN_CERT and ZUB_SIGN_KEY naming a PEM certificate and its key,
# the zubseal.exe of the zip is signed with Authenticode
# (scripts/sign-sealer.sh); the Debian package keeps the unsigned programs,
# which anybody can build again byte for byte.
#   scripts/release.sh OUTDIR
set -euo pipefail
out=$(realpath -m "${1:?usage: scripts/release.sh OUTDIR}")
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "release.sh: commit or stash your changes first: a release is built from the last commit" >&2
  exit 1
fi
scripts/deps.sh native win package
# A signing request that cannot be met stops the release before the build.
scripts/sign-sealer.sh --check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/zub
mkdir "$src"
git archive HEAD | tar -x -C "$src"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
jobs=$(nproc)

echo "building the Windows programs ..." >&2
cmake -S "$src" -B "$src/build/win" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw32.cmake" -DZUB_OUTPUT_DIR="$src/build/win" >/dev/null
cmake --build "$src/build/win" -j "$jobs" --target zubseal -- --no-print-directory >/dev/null
node "$src/web/build.mjs" --stub "$src/build/win/zubopen.exe" --out "$src/build/web/zub.html"
echo "building the native programs and the Debian package ..." >&2
cmake -S "$src" -B "$src/build/native" -DCMAKE_BUILD_TYPE=Release -DZUB_TESTS=OFF \
  -DZUB_WIN_DIR="$src/build/win" -DZUB_OUTPUT_DIR="$src/build/bin" >/dev/null
cmake --build "$src/build/native" -j "$jobs" -- --no-print-directory >/dev/null
(cd "$work" && cpack --config "$src/build/native/CPackConfig.cmake" -B "$work/package" >/dev/null)
debs=("$work"/package/*.deb)
version=$(dpkg-deb -f "${debs[0]}" Version)

"$src/tests/package/ReleasedStubTest.sh" "$src/packaging/released-stubs.txt" "$src/build/win/zubopen.exe" "$version"

mkdir -p "$out"
deb=$(basename "${debs[0]}")
cp "${debs[0]}" "$out/$deb"
zip=$(basename "$("$src/scripts/windows-zip.sh" "$src/build/win" "$version" "$out")")
cp "$src/build/web/zub.html" "$out/zub.html"
(cd "$out" && sha256sum "$deb" "$zip" zub.html >SHA256SUMS)
echo "release $version in $out:" >&2
(cd "$out" && ls -l "$deb" "$zip" zub.html SHA256SUMS) >&2
