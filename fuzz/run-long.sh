#!/usr/bin/env bash
# Fuzzes every target (or the ones named) for MINUTES each, one after the
# other: a long run for a quiet machine, not part of the tests. Each target
# starts from its committed seeds, the inputs of earlier faults and the corpus
# its earlier runs grew in build/fuzz; a crash (or leak) does not end the run:
# its input is copied to fuzz/regressions/TARGET/, which the ordinary tests
# replay, and the target goes on for the rest of its time. Timeouts and
# running out of memory are counted, their inputs left in build/fuzz/fuzz/
# artifacts/. A fault found again (the same sanitizer summary and first frame
# in our code) is counted but not saved twice. Ends with one line per target
# and status 1 if any crashed.
#   fuzz/run-long.sh MINUTES [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
minutes=${1:?usage: fuzz/run-long.sh MINUTES [TARGET...]}
shift
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "run-long.sh: MINUTES must be a whole number" >&2; exit 2; }

scripts/build.sh --fuzz >/dev/null
bin=$root/build/fuzz/fuzz
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for program in "$bin"/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

summary=() crashed=0
for target in "${targets[@]}"; do
  program=$bin/fuzz_$target
  [[ -x $program ]] || { echo "run-long.sh: no fuzz target $target" >&2; exit 2; }
  work=$bin/corpus/$target artifacts=$bin/artifacts/long-$target
  regressions=$root/fuzz/regressions/$target
  mkdir -p "$work" "$artifacts"
  inputs=("$work" "$root/fuzz/corpus/$target")
  # The inputs of earlier faults are tried once, at the start: they would
  # end every later round at once.
  [[ -d $regressions ]] && inputs+=("$regressions")
  log=$(mktemp)
  deadline=$((SECONDS + minutes * 60))
  executions=0 crashes=0 saved=0 timeouts=0 ooms=0 seen=""
  # libFuzzer stops at the first fault: start it again for the time left.
  while ((SECONDS < deadline)); do
    before=$(ls "$artifacts")
    status=0
    "$program" -max_total_time=$((deadline - SECONDS)) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "${inputs[@]}" >"$log" 2>&1 || status=$?
    executions=$((executions + $(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 | grep . || echo 0)))
    for artifact in $(comm -13 <(echo "$before") <(ls "$artifacts")); do
      case $artifact in
        crash-* | leak-*)
          crashes=$((crashes + 1))
          fault="$(grep -m1 '^SUMMARY' "$log" || true) $(grep -E '^ *#[0-9]+ 0x[0-9a-f]+ in ' "$log" |
            grep -F "$root/" | grep -v -m1 -F "$root/build/" | sed -E 's/^ *#[0-9]+ 0x[0-9a-f]+ //' || true)"
          if ! grep -qxF -- "$fault" <<<"$seen"; then
            seen+=$fault$'\n'
            saved=$((saved + 1))
            mkdir -p "$regressions"
            cp "$artifacts/$artifact" "$regressions/"
            echo "$target: $artifact saved to fuzz/regressions/$target/: $fault"
          fi ;;
        timeout-*) timeouts=$((timeouts + 1)) ;;
        oom-*) ooms=$((ooms + 1)) ;;
      esac
    done
    # A run that ended without a fault and before its time has nothing more to do.
    if ((status == 0)); then break; fi
    inputs=("$work" "$root/fuzz/corpus/$target")
  done
  rm -f "$log"
  ((crashes == 0)) || crashed=1
  summary+=("$(printf '%-14s %6d min  %12d executions  %d crashes (%d saved)  %d timeouts  %d out of memory' \
    "$target" "$minutes" "$executions" "$crashes" "$saved" "$timeouts" "$ooms")")
done
printf '%s\n' "${summary[@]}"
exit $crashed
