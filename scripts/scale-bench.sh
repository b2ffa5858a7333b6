#!/usr/bin/env bash
# Seals and opens a 16 MiB and a 1 GiB file with the native programs and
# prints each run's peak memory (maximum resident set size) and time side by
# side: memory must stay flat whatever the file's size. A benchmark, not a
# test; it needs about 3.5 GB of free space in the work folder.
#   scripts/scale-bench.sh [BIN_DIR (build/bin)] [WORK_PARENT (/tmp)]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(cd "${1:-build/bin}" && pwd)
work=$(mktemp -d "${2:-/tmp}/zub-scale-XXXXXX")
trap 'rm -rf "$work"' EXIT
[[ -x /usr/bin/time ]] || { echo "scale-bench.sh: needs /usr/bin/time (package time)" >&2; exit 2; }
printf 'a phrase for the benchmark\n' >"$work/pw"

measure() {  # label, command...: prints the label, peak RSS and seconds
  local label=$1; shift
  /usr/bin/time -f "%M %e" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  read -r kib seconds <"$work/time"
  printf '%-8s %-6s %10s KiB %8s s\n' "$size" "$label" "$kib" "$seconds"
}

printf '%-8s %-6s %14s %10s\n' size run "peak RSS" time
for size in 16M 1G; do
  head -c "$size" /dev/urandom >"$work/input.bin"
  measure seal "$bin/zubseal" --password-file "$work/pw" --yes "$work/input.bin"
  measure open "$bin/zubopen" --password-file "$work/pw" --yes --out "$work/restored.bin" "$work/input.EXE"
  cmp -s "$work/input.bin" "$work/restored.bin" || { echo "scale-bench.sh: $size restored differently" >&2; exit 1; }
  rm -f "$work/input.bin" "$work/input.EXE" "$work/restored.bin"
done
