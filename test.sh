#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, then the native unit
# tests, the same tests under AddressSanitizer and UBSan, the Wine tests, and
# each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh native win wine fuzz package
scripts/build.sh --sanitize --fuzz
ctest --test-dir build/asan --output-on-failure -j 2 -LE wine
ctest --test-dir build/native --output-on-failure
ctest --test-dir build/fuzz --output-on-failure -j 2
