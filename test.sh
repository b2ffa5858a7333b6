#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, then the native unit
# tests, the same tests under AddressSanitizer and UBSan, and the Wine tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh native win wine
scripts/build.sh --sanitize
ctest --test-dir build/asan --output-on-failure -j 2 -LE wine
ctest --test-dir build/native --output-on-failure
