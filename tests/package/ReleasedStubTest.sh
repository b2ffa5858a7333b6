#!/usr/bin/env bash
# The list of released stubs holds one well-formed line per version, and the
# line of this version is the stub this tree builds: a change to the stub's
# bytes is a new release, with a new line.
#   ReleasedStubTest.sh <released-stubs.txt> <zubopen.exe> <version>
set -euo pipefail
list=$1 stub=$2 version=$3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

lines=$(grep -v -e '^#' -e '^$' "$list")
bad=$(grep -v -E '^[0-9]+(\.[0-9]+)+ [0-9a-f]{64}$' <<<"$lines" || true)
[[ -z $bad ]] || fail "$list: lines that are not 'VERSION SHA-256': $bad"
repeated=$(awk '{ print $1 }' <<<"$lines" | sort | uniq -d)
[[ -z $repeated ]] || fail "$list: versions listed twice: $repeated"

built=$(sha256sum "$stub" | awk '{ print $1 }')
listed=$(awk -v version="$version" '$1 == version { print $2 }' <<<"$lines")
if [[ -z $listed ]]; then
  fail "$list has no line for this version, $version. Add: $version $built"
elif [[ $listed != "$built" ]]; then
  fail "the stub built here (SHA-256 $built) is not the stub of release $version" \
    "(SHA-256 $listed in $list). Every change to the stub's bytes is a new release, and a" \
    "released line never changes: raise the version in project() of CMakeLists.txt, add an entry" \
    "for it at the top of packaging/changelog, and add the line '<new version> $built' to $list."
fi
exit $((failures > 0))
