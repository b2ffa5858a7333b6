#!/usr/bin/env bash
# A Wine session of an unprivileged user, for what running Wine as root
# hides: root reads any file and writes through read-only ones. As root this
# makes the user zubwine (once) and runs scripts/wine-session.sh as that user
# in a session folder and prefix of its own; as anyone else it runs the
# session as the caller, who is unprivileged already.
#
#   scripts/wine-user-session.sh start|stop <session-dir>
#
# start adds to <session-dir>/session.env the user's HOME and USER, and
# writes <session-dir>/user ("uid gid") when the programs are to run as
# zubwine.
set -euo pipefail

command=${1:?start or stop}
session=$(realpath -m "${2:?session folder}")
scripts=$(dirname "$(realpath "$0")")
user=zubwine

as_user() {
  if ((EUID == 0)); then
    runuser -u "$user" -- env HOME="$home" USER="$user" "$@"
  else
    "$@"
  fi
}

if ((EUID == 0)); then
  if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --create-home --home-dir "/var/lib/$user" --shell /usr/sbin/nologin "$user"
  fi
  home=$(getent passwd "$user" | cut -d: -f6)
else
  home=$HOME
  user=$(id -un)
fi

case $command in
  start)
    mkdir -p "$session"
    rm -f "$session/user"
    if ((EUID == 0)); then
      chown "$user:" "$session"
    fi
    as_user "$scripts/wine-session.sh" start "$session"
    printf 'HOME=%s\nUSER=%s\n' "$home" "$user" >>"$session/session.env"
    if ((EUID == 0)); then
      echo "$(id -u "$user") $(id -g "$user")" >"$session/user"
    fi
    ;;
  stop)
    if [[ -d $session ]]; then
      as_user "$scripts/wine-session.sh" stop "$session"
    fi
    ;;
  *) echo "usage: $0 start|stop <session-dir>" >&2; exit 2 ;;
esac
