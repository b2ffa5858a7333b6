#!/usr/bin/env bash
# Installs the Debian packages a build or test needs, and only those that are
# missing: quiet and quick when everything is present.
#   scripts/deps.sh native|win|wine|fuzz|bench|package|web ...
# The web group also installs the engine tests' npm packages
# (tests/web/engines: puppeteer-core, which fetches no browser) from their
# lock file, when they are missing or older than it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

declare -A groups=(
  [native]="cmake make g++ clang-format libgtest-dev libbenchmark-dev nlohmann-json3-dev libssl-dev libicu-dev time python3-cryptography gettext python3 locales nodejs"
  [win]="g++-mingw-w64-i686 binutils-mingw-w64-i686"
  [wine]="wine wine32:i386 wine64 xvfb fonts-ipafont-gothic locales x11-utils imagemagick"
  [fuzz]="clang libclang-rt-14-dev"
  [bench]="p7zip-full openssl time age"
  [package]="lintian bash-completion zip unzip osslsigncode openssl"
  [web]="chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver xvfb openssl"
)

missing=()
for group in "$@"; do
  for pkg in ${groups[$group]:?unknown group $group}; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
done

if ((${#missing[@]})); then
  # Two builds on one machine must not run apt at the same time.
  exec 9>/tmp/zub-deps.lock
  flock 9
  echo "installing: ${missing[*]}" >&2
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  # With recommends: Wine needs its recommended fonts and X libraries to draw
  # dialogs, and that is the set known to work.
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Wine takes its ANSI code page and interface language from the locale:
# ja_JP.UTF-8 makes them 932 and Japanese; the tests of other users' Windows
# run under en_US.UTF-8 (1252, English). The native tools' tests check their
# Japanese messages under ja_JP.UTF-8.
if [[ " $* " == *" wine "* || " $* " == *" native "* ]]; then
  generate=
  for wanted in ja_JP en_US; do
    if ! locale -a 2>/dev/null | grep -qi "^$wanted\.utf-\?8$"; then
      sed -i "s/^# *\($wanted.UTF-8\)/\1/" /etc/locale.gen
      grep -q "^$wanted.UTF-8" /etc/locale.gen || echo "$wanted.UTF-8 UTF-8" >>/etc/locale.gen
      generate=1
    fi
  done
  if [[ $generate ]]; then
    locale-gen >/dev/null
  fi
fi

# Debian's nodejs comes without npm (the separate package npm); a Node.js
# that carries its own is left as it is.
if [[ " $* " == *" web "* ]]; then
  engines=$root/tests/web/engines
  if [[ ! -f $engines/node_modules/.package-lock.json || $engines/package-lock.json -nt $engines/node_modules/.package-lock.json ]]; then
    if ! command -v npm >/dev/null; then
      exec 9>/tmp/zub-deps.lock
      flock 9
      echo "installing: npm" >&2
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm >/dev/null
      flock -u 9
    fi
    echo "installing: the npm packages of tests/web/engines" >&2
    (cd "$engines" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
fi
