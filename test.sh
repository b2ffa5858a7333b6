#!/usr/bin/env bash
# Runs every test: installs what is missing, builds, then the native unit
# tests (with the web page in headless Chromium, label web), the same tests
# under AddressSanitizer and UBSan, the Wine tests, and each fuzz target for a
# few seconds.
#
# The native stages run two tests at a time (two cores). The Wine tests run
# after them, one at a time on their one display and with nothing beside
# them: on a busy machine Wine now and then stalls for about ten seconds,
# which is longer than a test waits for a window. The sanitizer run leaves
# out what only the ordinary build runs (label ordinary_build).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh native win wine fuzz package web
scripts/build.sh --sanitize --fuzz
ctest --test-dir build/asan --output-on-failure -j 2 -LE 'wine|ordinary_build'
ctest --test-dir build/native --output-on-failure -j 2 -LE wine
ctest --test-dir build/native --output-on-failure -L wine
ctest --test-dir build/fuzz --output-on-failure -j 2
