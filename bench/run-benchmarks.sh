#!/usr/bin/env bash
# Measures zub on this machine, in one run, and prints the figures as Markdown
# tables, ratios first:
#   - the chunk transform against memcpy (the Google Benchmark program);
#   - the native zubseal and zubopen on a 256 MiB file of random bytes, in the
#     strong format (the default) and the classic one, against cp, openssl enc
#     -aes-256-cbc -pbkdf2, 7z a -mx0 -mhe=on and age (wall clock, the median
#     of 7 runs each, the tools taking turns), and the strong format's key
#     derivation on its own (zubseal of a 1-byte file);
#   - peak resident memory of zubseal and zubopen for 16 MiB and 1 GiB inputs;
#   - zubseal.exe under Wine against the native zubseal on 64 MiB, with the
#     Wine server already running.
# Every sealed file is opened again and compared with its input. Nothing waits
# for input: every phrase is given. Installs p7zip-full, openssl, time and age
# when they are missing (scripts/deps.sh bench).
#
#   bench/run-benchmarks.sh [options]
#     --smoke           a few seconds: small files, one run each, no Wine, no
#                       installing; checks that everything runs and round-trips
#     --bin DIR         native zubseal and zubopen (build/bin)
#     --win DIR         zubseal.exe (build/win)
#     --bench PROGRAM   the transform benchmark (build/native/bench/transform_bench)
#     --work DIR        where the test files go (a new folder under /tmp); needs
#                       about 3.5 GB free for the 1 GiB memory runs
#     --runs N          timed runs per tool (7)
#     --no-wine         leave out the Wine comparison
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

smoke='' wine=1 runs=7
bin=$root/build/bin win=$root/build/win bench=$root/build/native/bench/transform_bench
work_parent=/tmp
while (($#)); do
  case $1 in
    --smoke) smoke=1 wine='' runs=1 ;;
    --bin) bin=$2; shift ;;
    --win) win=$2; shift ;;
    --bench) bench=$2; shift ;;
    --work) work_parent=$2; shift ;;
    --runs) runs=$2; shift ;;
    --no-wine) wine='' ;;
    *) echo "run-benchmarks.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

if [[ $smoke ]]; then
  big=1M rss_sizes=(1M 2M) wine_size=1M
  bench_args=(--benchmark_min_time=0.01 --benchmark_filter=-Large)
else
  big=256M rss_sizes=(16M 1G) wine_size=64M
  bench_args=(--benchmark_repetitions=5)
  "$root/scripts/deps.sh" bench
fi

phrase="a phrase for the benchmark"
work=$(mktemp -d "$work_parent/zub-bench-XXXXXX")
session=$work/wine
cleanup() {
  if [[ -f $session/session.env ]]; then
    "$root/scripts/wine-session.sh" stop "$session" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
printf '%s\n' "$phrase" >"$work/phrase"

die() {
  echo "run-benchmarks.sh: $*" >&2
  exit 1
}

for program in "$bin/zubseal" "$bin/zubopen" "$bench"; do
  [[ -x $program ]] || die "$program is missing (build first: scripts/build.sh)"
done
[[ -x /usr/bin/time ]] || die "/usr/bin/time is missing (package time)"

# Seconds since some fixed point, to the nanosecond.
now() { date +%s.%N; }

# Runs a command with its output kept in the log; a failure ends the script.
run() {
  "$@" >>"$work/log" 2>&1 || { tail -20 "$work/log" >&2; die "failed: $*"; }
}

median() {  # values... -> the middle one (the mean of the two middle ones)
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

size_text() { echo "${1%?} ${1: -1}iB"; }  # 256M -> 256 MiB

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

same() {  # file, file
  cmp -s "$1" "$2" || die "$2 does not restore $1"
}

machine() {
  local model
  model=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
  echo "## Machine"
  echo
  echo "- $(nproc) cores (nproc), ${model:-unknown CPU}"
  echo "- $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) memory, kernel $(uname -r)"
  echo "- work folder on $(df -T "$work" | awk 'NR == 2 {print $2}'), load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
}

transform() {
  echo "## Chunk transform (one thread, 65536-byte pieces)"
  echo
  echo '```'
  "$bench" "${bench_args[@]}" 2>/dev/null | sed -n '/^best of/,$p'
  echo '```'
  echo
}

# --- the tools on one large file -------------------------------------------

declare -A took
tools=(cp "cp+sync" openssl 7z age age-d zubseal zubopen zubseal-classic zubopen-classic kdf kdf-classic)

prepare() {  # tool: removes what its last run wrote
  case $1 in
    cp | cp+sync) rm -f "$work/out.cp" ;;
    openssl) rm -f "$work/out.aes" ;;
    7z) rm -f "$work/out.7z" ;;
    age) rm -f "$work/out.age" ;;
    age-d | zubopen | zubopen-classic) rm -f "$work/out.bin" ;;
    zubseal | zubseal-classic) rm -f "$work/out.EXE" ;;
    kdf | kdf-classic) rm -f "$work/one.EXE" ;;
  esac
}

timed() {  # tool -> seconds of one run
  local start end
  prepare "$1"
  sync  # no tool pays for the disk writes another left behind
  start=$(now)
  case $1 in
    cp) run cp "$work/in.bin" "$work/out.cp" ;;
    cp+sync) run cp "$work/in.bin" "$work/out.cp"; run sync "$work/out.cp" ;;
    openssl) run openssl enc -aes-256-cbc -pbkdf2 -pass "pass:$phrase" -in "$work/in.bin" -out "$work/out.aes" ;;
    7z) run 7z a -mx0 "-p$phrase" -mhe=on -bso0 -bsp0 "$work/out.7z" "$work/in.bin" ;;
    age) run age -r "$(cat "$work/age.pub")" -o "$work/out.age" "$work/in.bin" ;;
    age-d) run age -d -i "$work/age.key" -o "$work/out.bin" "$work/sealed.age" ;;
    zubseal) run "$bin/zubseal" --password-file "$work/phrase" --yes --out "$work/out.EXE" "$work/in.bin" ;;
    zubopen) run "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/out.bin" "$work/sealed.EXE" ;;
    zubseal-classic)
      run "$bin/zubseal" --classic --password-file "$work/phrase" --yes --out "$work/out.EXE" "$work/in.bin" ;;
    zubopen-classic)
      run "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/out.bin" "$work/classic.EXE" ;;
    kdf) run "$bin/zubseal" --password-file "$work/phrase" --yes --out "$work/one.EXE" "$work/one.bin" ;;
    kdf-classic) run "$bin/zubseal" --classic --password-file "$work/phrase" --yes --out "$work/one.EXE" "$work/one.bin" ;;
  esac
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}'
}

available() {  # tool
  case $1 in
    openssl) command -v openssl >/dev/null ;;
    7z) command -v 7z >/dev/null ;;
    age | age-d) [[ -f $work/sealed.age ]] ;;
    *) true ;;
  esac
}

tools_on_one_file() {
  head -c "$big" /dev/urandom >"$work/in.bin"
  printf 'x' >"$work/one.bin"
  run "$bin/zubseal" --password-file "$work/phrase" --yes --out "$work/sealed.EXE" "$work/in.bin"
  run "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/out.bin" "$work/sealed.EXE"
  same "$work/in.bin" "$work/out.bin"
  run "$bin/zubseal" --classic --password-file "$work/phrase" --yes --out "$work/classic.EXE" "$work/in.bin"
  run "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/out.bin" "$work/classic.EXE"
  same "$work/in.bin" "$work/out.bin"
  # age with a key of its own: no key derivation at all (age -p asks for its
  # passphrase on a terminal only).
  if command -v age >/dev/null && command -v age-keygen >/dev/null; then
    run age-keygen -o "$work/age.key"
    age-keygen -y "$work/age.key" >"$work/age.pub"
    run age -r "$(cat "$work/age.pub")" -o "$work/sealed.age" "$work/in.bin"
  fi
  cat "$work/in.bin" "$work"/*.EXE >/dev/null  # in the page cache, as for every tool
  local tool round
  local -A times
  for ((round = 0; round < runs; ++round)); do  # in turns, so a busy moment hits every tool alike
    for tool in "${tools[@]}"; do
      available "$tool" && times[$tool]+=" $(timed "$tool")"
    done
  done
  # What the last timed runs wrote must still be right.
  run "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/out.bin" "$work/out.EXE"
  same "$work/in.bin" "$work/out.bin"
  rm -f "$work/out.bin"
  run "$bin/zubseal" --password-file "$work/phrase" --yes --out "$work/out.EXE" "$work/in.bin"
  for tool in "${tools[@]}"; do
    # shellcheck disable=SC2086
    [[ -n ${times[$tool]:-} ]] && took[$tool]=$(median ${times[$tool]})
  done

  echo "## Sealing and opening $(size_text "$big") of random bytes (wall clock, median of $runs)"
  echo
  echo "zubseal and zubopen are the strong format (the default); -classic is --classic."
  echo
  echo "| measure | ratio | goal |"
  echo "|---|---|---|"
  goal_row "zubseal / zubseal-classic" zubseal zubseal-classic "≤ 1.0, less the key derivation"
  goal_row "zubopen / zubopen-classic" zubopen zubopen-classic "≤ 1.0, less the key derivation"
  net_row "zubseal less key derivation / zubseal-classic" zubseal zubseal-classic "≤ 1.0"
  net_row "zubopen less key derivation / zubopen-classic" zubopen zubopen-classic "≤ 1.0"
  goal_row "zubseal / age" zubseal age ""
  goal_row "zubopen / age -d" zubopen age-d ""
  goal_row "zubseal / openssl" zubseal openssl "≤ 0.5"
  goal_row "zubseal / cp" zubseal cp "≤ 1.5"
  goal_row "zubopen / cp" zubopen cp "≤ 1.6"
  goal_row "zubseal / cp+sync" zubseal "cp+sync" "(reference: both end on the disk)"
  goal_row "zubopen / openssl" zubopen openssl ""
  goal_row "7z / openssl" 7z openssl ""
  echo
  echo "| tool | seconds | × cp | × openssl |"
  echo "|---|---|---|---|"
  for tool in "${tools[@]}"; do
    [[ -n ${took[$tool]:-} && $tool != kdf* ]] || continue
    printf '| %s | %.3f | %s | %s |\n' "$(describe "$tool")" "${took[$tool]}" \
      "$(ratio "${took[$tool]}" "${took[cp]}")" \
      "$( [[ -n ${took[openssl]:-} ]] && ratio "${took[$tool]}" "${took[openssl]}" || echo -)"
  done
  echo
  echo "Key derivation (PBKDF2-HMAC-SHA256, 600000 iterations), measured as zubseal of a 1-byte file"
  echo "less zubseal --classic of the same file (both whole-process times, median of $runs):"
  echo
  echo "| measure | seconds |"
  echo "|---|---|"
  printf '| zubseal, 1 byte (strong) | %.3f |\n' "${took[kdf]}"
  printf '| zubseal --classic, 1 byte | %.3f |\n' "${took[kdf-classic]}"
  printf '| key derivation | %.3f |\n' "$(kdf_seconds)"
  echo
  rm -f "$work"/in.bin "$work"/one.bin "$work"/*.EXE "$work"/sealed.age "$work"/out.*
}

goal_row() {  # label, tool, reference, goal
  [[ -n ${took[$2]:-} && -n ${took[$3]:-} ]] || return 0
  echo "| $1 | $(ratio "${took[$2]}" "${took[$3]}") | $4 |"
}

kdf_seconds() { awk -v a="${took[kdf]}" -v b="${took[kdf-classic]}" 'BEGIN {printf "%.4f", a - b}'; }

net_row() {  # label, strong tool, classic tool, goal: the strong one less the key derivation
  echo "| $1 | $(ratio "$(awk -v a="${took[$2]}" -v k="$(kdf_seconds)" 'BEGIN {print a - k}')" "${took[$3]}") | $4 |"
}

describe() {
  case $1 in
    cp) echo "cp" ;;
    cp+sync) echo "cp, then sync of the copy" ;;
    openssl) echo "openssl enc -aes-256-cbc -pbkdf2" ;;
    7z) echo "7z a -mx0 -p… -mhe=on" ;;
    age) echo "age -r (a key of its own, no key derivation)" ;;
    age-d) echo "age -d -i" ;;
    zubseal) echo "zubseal (native, strong; flushes to the disk before the rename)" ;;
    zubopen) echo "zubopen (native, strong)" ;;
    zubseal-classic) echo "zubseal --classic" ;;
    zubopen-classic) echo "zubopen, classic file" ;;
  esac
}

# --- memory ------------------------------------------------------------------

peak_kib() {  # command... -> maximum resident set size in KiB
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >>"$work/log" 2>&1 || { tail -20 "$work/log" >&2; die "failed: $*"; }
  cat "$work/rss"
}

memory() {
  local size
  local -A seal open seal_classic open_classic
  for size in "${rss_sizes[@]}"; do
    head -c "$size" /dev/urandom >"$work/mem.bin"
    seal[$size]=$(peak_kib "$bin/zubseal" --password-file "$work/phrase" --yes --out "$work/mem.EXE" "$work/mem.bin")
    open[$size]=$(peak_kib "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/mem.out" "$work/mem.EXE")
    same "$work/mem.bin" "$work/mem.out"
    seal_classic[$size]=$(peak_kib "$bin/zubseal" --classic --password-file "$work/phrase" --yes --out "$work/mem.EXE" "$work/mem.bin")
    open_classic[$size]=$(peak_kib "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/mem.out" "$work/mem.EXE")
    same "$work/mem.bin" "$work/mem.out"
    rm -f "$work/mem.bin" "$work/mem.EXE" "$work/mem.out"
  done
  echo "## Peak resident memory (/usr/bin/time, maximum resident set size)"
  echo
  printf '| program |'; for size in "${rss_sizes[@]}"; do printf ' %s input |' "$(size_text "$size")"; done; echo " goal |"
  printf '|---|'; printf -- '---|%.0s' "${rss_sizes[@]}"; echo "---|"
  printf '| zubseal |'; for size in "${rss_sizes[@]}"; do printf ' %s KiB |' "${seal[$size]}"; done; echo " ≤ 8192 KiB, flat |"
  printf '| zubopen |'; for size in "${rss_sizes[@]}"; do printf ' %s KiB |' "${open[$size]}"; done; echo " ≤ 8192 KiB, flat |"
  printf '| zubseal --classic |'; for size in "${rss_sizes[@]}"; do printf ' %s KiB |' "${seal_classic[$size]}"; done; echo " ≤ 8192 KiB, flat |"
  printf '| zubopen, classic file |'; for size in "${rss_sizes[@]}"; do printf ' %s KiB |' "${open_classic[$size]}"; done; echo " ≤ 8192 KiB, flat |"
  echo
}

# --- zubseal.exe under Wine --------------------------------------------------

wine_comparison() {
  if [[ ! -f $win/zubseal.exe ]] || ! command -v wine >/dev/null || ! command -v Xvfb >/dev/null; then
    echo "## zubseal.exe under Wine: left out (needs $win/zubseal.exe, wine and Xvfb)"
    echo
    return
  fi
  "$root/scripts/wine-session.sh" start "$session" >>"$work/log" 2>&1
  local -a environment
  mapfile -t environment <"$session/session.env"
  winrun() {  # zubseal.exe arguments...; the sealed file, classic, lands beside the input
    env "${environment[@]}" wine "$win/zubseal.exe" "$@" STRONG=OFF >>"$work/log" 2>&1 </dev/null
  }
  windows_path() { echo "Z:${1//\//\\}"; }

  head -c "$wine_size" /dev/urandom >"$work/wine.bin"
  printf 'x' >"$work/one.bin"
  winrun "$(windows_path "$work/one.bin")" "$phrase"  # the first start sets up the prefix: not timed
  local round start end
  local -a exe native empty native_empty exe_net native_net
  for ((round = 0; round < runs; ++round)); do
    rm -f "$work/wine.EXE" "$work/one.EXE" "$work/native.EXE"
    sync
    start=$(now); winrun "$(windows_path "$work/wine.bin")" "$phrase"; end=$(now)
    exe+=("$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')")
    sync
    start=$(now); winrun "$(windows_path "$work/one.bin")" "$phrase"; end=$(now)
    empty+=("$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')")
    sync
    start=$(now); run "$bin/zubseal" --classic --password-file "$work/phrase" --yes --out "$work/native.EXE" "$work/wine.bin"; end=$(now)
    native+=("$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')")
    sync
    start=$(now); run "$bin/zubseal" --classic --password-file "$work/phrase" --yes --out "$work/one.EXE" "$work/one.bin"; end=$(now)
    native_empty+=("$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')")
    # The sealing itself: this round's time less this round's start-up.
    exe_net+=("$(awk -v a="${exe[round]}" -v b="${empty[round]}" 'BEGIN {print a - b}')")
    native_net+=("$(awk -v a="${native[round]}" -v b="${native_empty[round]}" 'BEGIN {print a - b}')")
  done
  [[ -f $work/wine.EXE ]] || die "zubseal.exe wrote no sealed file"
  run "$bin/zubopen" --password-file "$work/phrase" --yes --out "$work/wine.out" "$work/wine.EXE"
  same "$work/wine.bin" "$work/wine.out"
  local t_exe t_native t_empty t_native_empty
  t_exe=$(median "${exe[@]}") t_native=$(median "${native[@]}")
  t_empty=$(median "${empty[@]}") t_native_empty=$(median "${native_empty[@]}")
  echo "## zubseal.exe under Wine against the native zubseal, $(size_text "$wine_size"), both in the classic format (median of $runs, Wine server running)"
  echo
  echo "| measure | value | goal |"
  echo "|---|---|---|"
  echo "| zubseal.exe / zubseal | $(ratio "$t_exe" "$t_native") | ≤ 1.5 |"
  echo "| the same, each less its time for a 1-byte file in the same round (starting up) | $(ratio \
    "$(median "${exe_net[@]}")" "$(median "${native_net[@]}")") | |"
  printf '| zubseal.exe, %s | %.3f s | |\n' "$(size_text "$wine_size")" "$t_exe"
  printf '| zubseal.exe, 1 byte | %.3f s | |\n' "$t_empty"
  printf '| zubseal (native), %s | %.3f s | |\n' "$(size_text "$wine_size")" "$t_native"
  printf '| zubseal (native), 1 byte | %.3f s | |\n' "$t_native_empty"
  echo
  "$root/scripts/wine-session.sh" stop "$session" >>"$work/log" 2>&1
  rm -f "$work"/wine.* "$work"/one.* "$work/native.EXE"
}

# --- the stub ----------------------------------------------------------------

stub_size() {
  [[ -f $win/zubopen.exe ]] || return 0
  echo "## The stub"
  echo
  echo "| file | bytes | goal |"
  echo "|---|---|---|"
  echo "| zubopen.exe | $(stat -c %s "$win/zubopen.exe") | ≤ 16384 (stretch 12288) |"
  echo
}

machine
transform
tools_on_one_file
memory
stub_size
if [[ $wine ]]; then
  wine_comparison
fi
