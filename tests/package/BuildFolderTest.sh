#!/usr/bin/env bash
# scripts/build.sh in a tree moved or copied after it was built: a build
# folder whose cache names another source folder is made afresh for this
# tree before anything is built, a build folder of this tree is left alone,
# and a CMake error stops the script. The caches are the real ones of this
# build, copied alone into a scratch tree; cmake and node are stand-ins that
# record their calls (cmake refuses a cache of another source folder, as
# CMake does, and builds nothing).
#   BuildFolderTest.sh <source folder> <native build folder> <Windows build folder>
set -euo pipefail
root=$1 native=$2 win=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work/bin"
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$CALLS"
[[ $1 == --build ]] && exit 0
while (($#)); do
  case $1 in -S) source=$2; shift ;; -B) folder=$2; shift ;; esac
  shift
done
if [[ -f $folder/CMakeCache.txt ]] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$source" "$folder/CMakeCache.txt"; then
  echo "CMake Error: The current CMakeCache.txt directory $folder/CMakeCache.txt is different" >&2
  exit 1
fi
if [[ -n ${FAIL_CONFIGURE:-} ]]; then
  echo "CMake Error: configuring failed" >&2
  exit 1
fi
mkdir -p "$folder"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$source" >"$folder/CMakeCache.txt"
FAKE
printf '#!/bin/sh\necho "node $*" >>"$CALLS"\n' >"$work/bin/node"
chmod +x "$work/bin/cmake" "$work/bin/node"

# A tree with build.sh and the caches of this build, as a copy of the built
# tree has them; a leftover of the old build beside each.
copied_tree() {  # folder
  mkdir -p "$1/scripts" "$1/build/win" "$1/build/native"
  cp "$root/scripts/build.sh" "$1/scripts/"
  cp "$win/CMakeCache.txt" "$1/build/win/"
  cp "$native/CMakeCache.txt" "$1/build/native/"
  touch "$1/build/win/old-rules" "$1/build/native/old-rules"
}

run_build() {  # tree, log; the status of build.sh
  : >"$2"
  CALLS=$2 PATH="$work/bin:$PATH" "$1/scripts/build.sh" 2>"$2.err" >/dev/null
}

tree=$work/copy
copied_tree "$tree"
if ! run_build "$tree" "$work/first"; then
  fail "build.sh failed in a copied tree: $(cat "$work/first.err")"
fi
expected="cmake -S $tree -B build/win
cmake --build build/win
node web/build.mjs
cmake -S $tree -B build/native
cmake --build build/native"
if [[ $(sed -E 's/ (-D|-j |--stub).*//' "$work/first") != "$expected" ]]; then
  fail "each build folder configured for the copy before it is built; calls were:"$'\n'"$(cat "$work/first")"
fi
for folder in win native; do
  grep -qF "build/$folder was built from" "$work/first.err" || fail "nothing said about build/$folder"
  [[ ! -e $tree/build/$folder/old-rules ]] || fail "build/$folder kept what the old build left"
done

# Once made afresh, the folders are this tree's: nothing is configured again.
run_build "$tree" "$work/second" || fail "build.sh failed on its own build folders"
if grep -q -- '-S ' "$work/second" || [[ -s $work/second.err ]]; then
  fail "build folders of this tree configured again:"$'\n'"$(cat "$work/second" "$work/second.err")"
fi

# A CMake error ends the script: nothing is built after it.
tree=$work/failing
copied_tree "$tree"
if FAIL_CONFIGURE=1 run_build "$tree" "$work/third"; then
  fail "build.sh succeeded though CMake failed"
fi
if grep -q -- '--build' "$work/third"; then
  fail "built after a CMake error:"$'\n'"$(cat "$work/third")"
fi
grep -q "CMake Error" "$work/third.err" || fail "CMake's error not shown"

exit $((failures > 0))
