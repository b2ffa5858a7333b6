#!/usr/bin/env bash
# The main job: installs what is missing, builds everything, then seals a file.
#   ./run.sh                  seals a sample file into build/demo/ and opens it again
#   ./run.sh FILE [ARGS...]   seals FILE (arguments as for build/bin/zubseal), with
#                             paths taken from the folder you run it in
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
(
  cd "$repo"
  scripts/deps.sh native win
  scripts/build.sh >/dev/null
)

if (($#)); then
  exec "$repo/build/bin/zubseal" "$@"
fi

cd "$repo"
demo=build/demo
rm -rf "$demo" && mkdir -p "$demo"
printf 'zub の見本です。\nThis file was sealed by ./run.sh.\n' >"$demo/report.txt"
phrase='correct horse battery'
echo "Sealing $demo/report.txt with the phrase '$phrase' ..."
printf '%s' "$phrase" | build/bin/zubseal --password-file - "$demo/report.txt" 'HINT=いつもの見本のフレーズ'
echo "Wrote $demo/report.EXE: run it on Windows, or open it here with build/bin/zubopen."
printf '%s' "$phrase" | build/bin/zubopen --password-file - --out "$demo/report.opened.txt" "$demo/report.EXE"
cmp "$demo/report.txt" "$demo/report.opened.txt"
echo "Opened it again as $demo/report.opened.txt: identical to the original."
