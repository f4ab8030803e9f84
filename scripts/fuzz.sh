#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS:
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (default 60 seconds, every target)
#
# Each target starts from its seed inputs (tests/fuzz/corpus/TARGET, only read) and a
# working corpus of its own in the build folder, which grows from run to run. Prints one
# line per target (executions, coverage) and exits non-zero on any finding: a crash,
# a broken rule, a leak, a time-out or running out of memory. The input that caused it
# is kept as BUILD/fuzz/work/TARGET/crash-* (leak-*, timeout-*, oom-*); replay it with
# BUILD/fuzz/bin/fuzz_TARGET FILE.
#
# FUZZ_BUILD_DIR (default build-fuzz) is the build folder; FUZZ_JOBS (default 2) the
# number of targets run at once.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-2}
all_targets=(page_text regex_own_patterns regex_fuzzed_pattern text_helpers response_headers
             link_rules picture_box)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

# Longest input and longest time for one input, per target.
declare -A max_len=(
  [page_text]=65536 [regex_own_patterns]=65536 [regex_fuzzed_pattern]=4096
  [text_helpers]=4096 [response_headers]=8192 [link_rules]=4096 [picture_box]=65536)
declare -A time_limit=(
  [page_text]=10 [regex_own_patterns]=30 [regex_fuzzed_pattern]=30
  [text_helpers]=10 [response_headers]=10 [link_rules]=10 [picture_box]=30)
for target in "${targets[@]}"; do
  if [ -z "${max_len[$target]:-}" ]; then
    echo "fuzz: no target $target (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOZHOU_FUZZ=ON -DMOZHOU_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j2 --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
work_root="$build_dir/fuzz/work"

run_one() {
  local target=$1
  local work="$work_root/$target"
  mkdir -p "$work/corpus"
  rm -f "$work"/log "$work"/status
  local status=0
  local seeds=("tests/fuzz/corpus/$target")
  # The patterns read the same pages the page text step starts from, and more of their own.
  [ "$target" = regex_own_patterns ] && seeds+=("tests/fuzz/corpus/page_text")
  "$build_dir/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
    -timeout="${time_limit[$target]}" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "${seeds[@]}" \
    >"$work/log" 2>&1 || status=$?
  echo "$status" >"$work/status"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  # Findings of an earlier run stay until looked at; this run reports only its own.
  mkdir -p "$work_root/$target"
  rm -f "$work_root/$target"/{crash,leak,timeout,oom,slow-unit}-*
  run_one "$target" &
done
wait

found=0
for target in "${targets[@]}"; do
  work="$work_root/$target"
  log="$work/log"
  status=$(cat "$work/status" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+.*cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.*corp: \([0-9]*\).*/\1/p' <<<"$last")
  findings=$(find "$work" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    found=$((found + 1))
    kind=$(grep -m1 -oE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)[^(]*|broken rule: .*|runtime error: .*' "$log" || echo "exit status $status")
    echo "fuzz: $target: FINDING after ${runs:-?} runs: $kind"
    for file in $findings; do echo "fuzz:   input $file"; done
    echo "fuzz:   log $log (last lines follow)"
    tail -n 40 "$log" | sed 's/^/    /'
  else
    echo "fuzz: $target: ${runs:-?} runs, cov ${cov:-?}, ft ${ft:-?}, corpus ${corpus:-?}, ${seconds}s, no finding"
  fi
done
echo "fuzz: $((${#targets[@]} - found)) passed, $found failed"
exit $((found > 0))
