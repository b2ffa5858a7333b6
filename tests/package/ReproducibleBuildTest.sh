#!/usr/bin/env bash
# zubopen.exe and zubseal.exe are the same bytes whoever builds the same
# sources wherever they lie: the sources are copied to another, longer path
# and the Windows programs built there as scripts/build.sh builds them, then
# compared with the programs built from the tree itself. A time stamp, a build
# path or an unsteady order in the images shows as a difference.
#   ReproducibleBuildTest.sh <source folder> <folder of the built Windows programs> <work folder>
set -euo pipefail
source=$(realpath "$1") built=$(realpath "$2") work=$3

# Inside the work folder, with the build folder where build.sh puts it, so
# that a compiler cache sees the same relative paths.
copy=$work/the/same/sources/somewhere/else
rm -rf "$work/the"
mkdir -p "$copy"
tar -C "$source" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
cmake -S "$copy" -B "$copy/build/win" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/toolchain-mingw32.cmake" -DZUB_OUTPUT_DIR="$copy/build/win" >/dev/null
cmake --build "$copy/build/win" -j "$(nproc)" --target zubseal -- --no-print-directory >"$work/build.log" 2>&1 || {
  cat "$work/build.log" >&2
  echo "FAIL: the copy did not build" >&2
  exit 1
}

failures=0
for program in zubopen.exe zubseal.exe; do
  if ! cmp -s "$built/$program" "$copy/build/win/$program"; then
    echo "FAIL: $program differs between two builds of the same sources; first differing bytes" \
      "(offset, octal values):" >&2
    cmp -l "$built/$program" "$copy/build/win/$program" | head -5 >&2 || true
    failures=$((failures + 1))
  fi
done
rm -rf "$work/the"
exit $((failures > 0))
