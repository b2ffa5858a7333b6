#!/usr/bin/env bash
# The main job: installs what is missing, builds everything and shows what
# the programs do.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh native win
scripts/build.sh
ls -l build/bin build/win
