#!/usr/bin/env bash
# Fails when a C++ source of ours strays from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
find cipher support platform framework sealer opener terminal tests bench fuzz \
  \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
