#!/usr/bin/env bash
# Starts and stops the Wine session the Windows tests run in: an Xvfb display
# of its own and a dedicated 32-bit Wine prefix, set up for a Japanese
# desktop (code page 932, fonts that render Japanese, Wine drawing its own
# window frames) and with a document type registered for the tests.
#
#   scripts/wine-session.sh start <session-dir> [<document-handler.exe>]
#   scripts/wine-session.sh stop <session-dir>
#   scripts/wine-session.sh run <session-dir> <program.exe> [arguments...]
#
# start writes <session-dir>/session.env (DISPLAY, WINEPREFIX and the rest of
# the environment the tests give every Wine program). The prefix is kept
# between runs and booted only when new; ZUB_WINE_FRESH=1 builds it anew.
set -euo pipefail

command=${1:?start or stop}
session=$(realpath -m "${2:?session folder}")
handler=${3:-}
prefix=$session/prefix

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

stop() {
  if [[ -d $prefix ]]; then
    wineserver -k 2>/dev/null || true
  fi
  if [[ -f $session/xvfb.pid ]]; then
    kill "$(cat "$session/xvfb.pid")" 2>/dev/null || true
    rm -f "$session/xvfb.pid"
  fi
  rm -f "$session/session.env"
}

# Xvfb picks a free display itself and reports its number on fd 3.
start_display() {
  rm -f "$session/display"
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    3>"$session/display" </dev/null >"$session/xvfb.log" 2>&1 &
  echo $! >"$session/xvfb.pid"
  for _ in $(seq 100); do
    if [[ -s $session/display ]]; then
      export DISPLAY=:$(tr -d '\n' <"$session/display")
      return
    fi
    sleep 0.1
  done
  echo "wine-session: Xvfb did not start (see $session/xvfb.log)" >&2
  exit 1
}

# Registry: Wine's own frames and captions (no window manager runs), the
# Japanese dialog fonts mapped to IPA Gothic, and document types whose
# handler is the tests' marker program: ".zubdoc", and ".txt" for the
# sealer's read-mes. regedit takes UTF-16 files.
write_registry() {
  local win_handler=""
  if [[ -n $handler ]]; then
    win_handler="Z:$(realpath "$handler" | sed 's|/|\\\\|g')"
  fi
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    local font
    for font in "ＭＳ Ｐゴシック" "MS PGothic" "MS UI Gothic" "MS Shell Dlg" "MS Shell Dlg 2"; do
      printf '"%s"="IPAPGothic"\r\n' "$font"
    done
    for font in "ＭＳ ゴシック" "MS Gothic"; do
      printf '"%s"="IPAGothic"\r\n' "$font"
    done
    printf '\r\n'
    if [[ -n $win_handler ]]; then
      printf '[HKEY_CLASSES_ROOT\\.zubdoc]\r\n@="ZubTest.Document"\r\n\r\n'
      printf '[HKEY_CLASSES_ROOT\\.txt]\r\n@="ZubTest.Document"\r\n\r\n'
      printf '[HKEY_CLASSES_ROOT\\ZubTest.Document\\shell\\open\\command]\r\n'
      printf '@="\\"%s\\" \\"%%1\\""\r\n\r\n' "$win_handler"
    fi
  } | iconv -f UTF-8 -t UTF-16 >"$session/session.reg"
  wine regedit /S "Z:$(echo "$session/session.reg" | sed 's|/|\\|g')"
}

# Caption buttons are letters of the Marlett font ("r" is the close cross).
# Debian's Wine does not find its own copy, so the glyphs fell back to a text
# font; the prefix's font folder is searched first.
install_marlett() {
  local font
  for font in /usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf; do
    if [[ -f $font ]]; then
      mkdir -p "$prefix/drive_c/windows/Fonts"
      cp -u "$font" "$prefix/drive_c/windows/Fonts/"
      return
    fi
  done
}

start() {
  stop
  mkdir -p "$session"
  if [[ ${ZUB_WINE_FRESH:-0} == 1 || ! -f $prefix/.zub-ready ]]; then
    rm -rf "$prefix"
  fi
  start_display
  mkdir -p "$prefix"
  # A persistent server keeps each test's Wine start quick; stop() ends it.
  setsid wineserver -p </dev/null >>"$session/wine.log" 2>&1
  if [[ ! -f $prefix/.zub-ready ]]; then
    wine wineboot -i </dev/null >>"$session/wine.log" 2>&1
  fi
  write_registry </dev/null >>"$session/wine.log" 2>&1
  install_marlett
  touch "$prefix/.zub-ready"
  {
    echo "DISPLAY=$DISPLAY"
    echo "WINEPREFIX=$WINEPREFIX"
    echo "WINEARCH=$WINEARCH"
    echo "WINEDEBUG=$WINEDEBUG"
    echo "WINEDLLOVERRIDES=$WINEDLLOVERRIDES"
    echo "LANG=$LANG"
    echo "LC_ALL=$LC_ALL"
  } >"$session/session.env"
}

# A console program in the running session; its exit status is ours.
run() {
  set -a
  # shellcheck source=/dev/null
  . "$session/session.env"
  set +a
  exec wine "$@"
}

case $command in
  start) start ;;
  stop) stop ;;
  run) shift 2; run "$@" ;;
  *) echo "usage: $0 start|stop|run <session-dir> [<document-handler.exe> | <program.exe> args...]" >&2; exit 2 ;;
esac
