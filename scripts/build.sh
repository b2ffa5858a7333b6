#!/usr/bin/env bash
# Configures and builds the native programs (build/bin), the Windows programs
# (build/win), the web page (build/web/zub.html), with --sanitize the sanitizer build of the tests, and with
# --fuzz the libFuzzer targets (clang, build/fuzz).
#   scripts/build.sh [--sanitize] [--fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

configure() {  # dir, extra cmake arguments...
  local dir=$1; shift
  # A tree moved or copied after a build keeps caches that name the old
  # source folder, which CMake refuses (and its rules would build the old
  # tree): such a build folder is made afresh.
  local source
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null) || true
  if [[ -n $source && $(realpath -m "$source") != $(realpath "$root") ]]; then
    echo "build.sh: $dir was built from $source; building it afresh for $root" >&2
    rm -rf "$dir"
  fi
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  fi
}

# The Windows build comes first: the native sealer embeds the Windows stub.
configure build/win -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" \
  -DZUB_OUTPUT_DIR="$root/build/win"
cmake --build build/win -j "$jobs" -- --no-print-directory

# The web page embeds the Windows stub of this same build for sealing.
node web/build.mjs --stub build/win/zubopen.exe --out build/web/zub.html

configure build/native -DZUB_OUTPUT_DIR="$root/build/bin" -DZUB_WIN_DIR="$root/build/win" -DZUB_BENCHMARKS=ON
cmake --build build/native -j "$jobs" -- --no-print-directory

sanitize= fuzz=
for option in "$@"; do
  case $option in
    --sanitize) sanitize=1 ;;
    --fuzz) fuzz=1 ;;
    *) echo "build.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

if [[ $sanitize ]]; then
  configure build/asan -DZUB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    -DZUB_OUTPUT_DIR="$root/build/asan/bin" -DZUB_WIN_DIR="$root/build/win"
  cmake --build build/asan -j "$jobs" -- --no-print-directory
fi

# Only the core libraries and the fuzz targets, each run briefly by its test.
if [[ $fuzz ]]; then
  CC=clang CXX=clang++ configure build/fuzz -DZUB_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUB_WIN_DIR="$root/build/win"
  cmake --build build/fuzz -j "$jobs" -- --no-print-directory
fi
