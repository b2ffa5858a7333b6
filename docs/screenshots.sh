#!/usr/bin/env bash
# Takes the pictures in docs/img/ from the real programs under Wine: the
# Windows sealer's dialog (also as a user whose Windows is English sees it),
# about box, progress window and closing message, and
# the sealed file's decryption dialog (with and without a hint, and as a user
# whose Windows is English sees it), its progress window and its messages.
# Run it again after a change to a dialog.
#
#   docs/screenshots.sh [--bin DIR] [--win DIR] [--work DIR]
#
#   --bin   the native programs (default build/bin): zubseal seals the samples
#   --win   the Windows programs (default build/win): zubseal.exe
#   --work  scratch folder with the Wine session (default build/screenshots)
#
# Needs what ./test.sh installs (Wine, Xvfb, the Japanese locale and fonts,
# ImageMagick, x11-utils, mingw). Each picture is cropped to its window; the
# script stops with a message when a window does not come.
set -euo pipefail
trap 'echo "screenshots: stopped at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
root=$PWD
bin=$root/build/bin
win=$root/build/win
work=$root/build/screenshots
while (($#)); do
  case $1 in
    --bin) bin=$(realpath "$2"); shift 2 ;;
    --win) win=$(realpath "$2"); shift 2 ;;
    --work) work=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--bin DIR] [--win DIR] [--work DIR]" >&2; exit 2 ;;
  esac
done
img=$root/docs/img
phrase=himitsu-no-kotoba
wrong_phrase=machigai-no-kotoba

for tool in wine Xvfb import convert compare i686-w64-mingw32-g++; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (run ./test.sh once)" >&2; exit 1; }
done
for program in "$bin/zubseal" "$win/zubseal.exe"; do
  [[ -x $program || -f $program ]] || { echo "screenshots: $program is missing (run ./run.sh)" >&2; exit 1; }
done

# The driver of the Wine tests works the windows: find, type, press, read.
mkdir -p "$work" "$img"
driver=$work/zubdriver.exe
driver_source=$root/tests/wine/driver/ZubDriver.cpp
if [[ ! -f $driver || $driver_source -nt $driver ]]; then
  i686-w64-mingw32-g++ -std=c++17 -O2 -s -static -o "$driver" "$driver_source"
fi

session=$work/session
"$root/scripts/wine-session.sh" start "$session"
trap '"$root/scripts/wine-session.sh" stop "$session"' EXIT
set -a
# shellcheck disable=SC1091
. "$session/session.env"
set +a

# The samples live in C:\書類 so that the dialogs show a short Windows path.
docs=$WINEPREFIX/drive_c/書類
# A path in C:\書類 as the driver takes it: its escapes double a backslash.
in_docs() {
  # shellcheck disable=SC1003  # a backslash at the end of a quoted text
  local path='C:\書類\'"$1"
  printf '%s' "${path//\\/\\\\}"
}
rm -rf "$docs"
mkdir -p "$docs"

coproc DRIVER { wine "$driver" 2>/dev/null; }
ask() {  # one driver command; its answer in $answer, failure stops the script
  printf '%s\n' "$1" >&"${DRIVER[1]}"
  IFS= read -r answer <&"${DRIVER[0]}"
  answer=${answer%$'\r'}
  if [[ $answer != ok* ]]; then
    echo "screenshots: '$1' answered '$answer'" >&2
    exit 1
  fi
}
IFS= read -r answer <&"${DRIVER[0]}"  # ready

# Geometry of the current window as WxH+X+Y.
window_geometry() {
  ask "rect 0"
  local left top right bottom
  read -r _ left top right bottom _ <<<"$answer"
  echo "$((right - left))x$((bottom - top))+$left+$top"
}

# Saves the window at `geometry` once two captures in a row agree, so that
# controls which paint late are on the picture.
snap_geometry() {  # name geometry
  local name=$1 geometry=$2 previous=$work/previous.png current=$work/current.png
  rm -f "$previous"
  for _ in $(seq 40); do
    import -display "$DISPLAY" -window root -crop "$geometry" +repage "$current"
    if [[ -f $previous ]] && [[ $(compare -metric AE "$previous" "$current" null: 2>&1 || true) == 0 ]]; then
      mv "$current" "$img/$name.png"
      echo "  $name.png ($geometry)"
      return
    fi
    mv "$current" "$previous"
    sleep 0.25
  done
  echo "screenshots: $name never settled" >&2
  exit 1
}
snap() {  # name: the driver's current window
  snap_geometry "$1" "$(window_geometry)"
}

start() {  # program (Linux path), arguments...: started in C:\書類; its id in $program
  (cd "$docs" && exec wine "$@" </dev/null >>"$work/programs.log" 2>&1) &
  program=$!
}
start_english() {  # the same for a user whose Windows is English (code page 1252)
  (cd "$docs" && LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 exec wine "$@" </dev/null >>"$work/programs.log" 2>&1) &
  program=$!
}

seal() {  # file, options...: sealed with the native sealer
  printf '%s\n' "$phrase" >"$work/phrase"
  (cd "$docs" && "$bin/zubseal" --yes --password-file "$work/phrase" "$@" >/dev/null)
}

echo "samples in $docs"
printf '第3四半期の売上報告\r\n' >"$docs/報告書.txt"
printf '御見積書\r\n' >"$docs/見積書.txt"
printf 'MZ' >"$docs/集計ツール.exe"  # only restored, never started
seal 報告書.txt EXEC=OFF
seal 見積書.txt EXEC=OFF "HINT=いつもの合言葉（全部ひらがな、ハイフン区切り）"
seal 集計ツール.exe EXEC=ON EXECMSG=ON
rm "$docs/報告書.txt" "$docs/見積書.txt" "$docs/集計ツール.exe"

echo "decryption dialog, wrong phrase, saved"
start "$docs/報告書.EXE"
ask "find 15000 暗号解除"
snap decrypt-dialog
ask "settext 1000 $wrong_phrase"
ask "press 1"
ask "msgbox 15000"
snap wrong-phrase
ask "press 1"
ask "find 15000 暗号解除"
ask "settext 1000 $phrase"
ask "press 1"
ask "msgbox 15000"
snap saved
ask "press 1"
wait "$program"

echo "decryption dialog with a hint"
start "$docs/見積書.EXE"
ask "find 15000 暗号解除"
snap decrypt-dialog-hint
ask "press 2"
wait "$program"

echo "decryption dialog on an English Windows"
start_english "$docs/見積書.EXE"
ask "find 15000 Decrypt"
snap decrypt-dialog-english
ask "press 2"
wait "$program"

echo "question after decryption"
start "$docs/集計ツール(ZUB).EXE"
ask "find 15000 暗号解除"
ask "settext 1000 $phrase"
ask "press 1"
ask "msgbox 15000"
snap saved-ask-run
ask "press 7"  # No: the restored program is not started
wait "$program"

# Large enough that each run lasts a few seconds, so its window can be caught.
echo "progress windows"
truncate -s 300M "$docs/資料集.dat"
seal 資料集.dat EXEC=OFF
start "$docs/資料集.EXE"
ask "find 15000 暗号解除"
ask "settext 1000 $phrase"
ask "settext 1001 $(in_docs 復元.dat)"
ask "press 1"
ask "find 15000 暗号解除中"
snap decrypt-progress
ask "msgbox 120000"
ask "press 1"
wait "$program"
rm "$docs/資料集.EXE" "$docs/復元.dat"  # the sealer below makes it again

echo "encryption dialog, about box, progress, sealed"
start "$win/zubseal.exe"
ask "find 15000 暗号化 - zub"
ask "settext 1000 $phrase"
ask "settext 1001 $(in_docs 資料集.dat)"
ask "settext 1004 いつもの合言葉（全部ひらがな、ハイフン区切り）"
ask "checked 1010"  # 強力な暗号化 (AES-256): the run below seals in the strong format
[[ $answer == "ok 1" ]] || ask "click 1010"
snap encrypt-dialog
ask "syscommand 16"
ask "find 15000 zubのﾊﾞｰｼﾞｮﾝ情報"
snap about
ask "press 1"
ask "gone 15000"
ask "find 15000 暗号化 - zub"
ask "press 1"
ask "find 15000 zub"
snap encrypt-progress
ask "msgbox 120000"
snap sealed
ask "press 1"
wait "$program"

echo "encryption dialog on an English Windows"
start_english "$win/zubseal.exe"
ask "find 15000 Encrypt - zub"
ask "settext 1000 $phrase"
ask "settext 1001 $(in_docs 報告書.txt)"
ask "settext 1004 いつもの合言葉（全部ひらがな、ハイフン区切り）"
snap encrypt-dialog-english
ask "press 2"
wait "$program" || (($? == 1))  # cancelled: zubseal.exe sealed nothing

printf 'quit\n' >&"${DRIVER[1]}"
rm -rf "$docs" "$work/previous.png"
echo "pictures in $img"
