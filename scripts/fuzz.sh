#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each for the given seconds (default 60), one after the other, starting
# from its seed corpus in fuzz/corpus/. Prints the executions and findings (crashes, hangs, leaks,
# sanitizer reports) of each target and in total, and fails when anything was found; the inputs
# behind a finding and the log stay in build-fuzz/fuzz-runs/TARGET/. The corpus each run grows is
# kept there too, so later runs go on from it. Not part of CI.
#
#   scripts/fuzz.sh [seconds per target]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds per target]" >&2
  exit 2
fi

bash scripts/install-deps.sh --fuzz

build="${GRANTGRID_FUZZ_BUILD_DIR:-$here/build-fuzz}"
targets=(fuzz_alias_file fuzz_query_script fuzz_sql_params fuzz_display_format fuzz_desired_state)
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRANTGRID_FUZZ=ON -DGRANTGRID_BUILD_TESTS=OFF -DGRANTGRID_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Any sanitizer report ends the run as a finding, with the stack that led to it.
export ASAN_OPTIONS=abort_on_error=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

total=0
found=0
printf '%-22s %14s %9s\n' target executions findings
for target in "${targets[@]}"; do
  run="$build/fuzz-runs/$target"
  rm -rf "$run/artifacts" "$run/tmp"
  mkdir -p "$run/corpus" "$run/artifacts" "$run/tmp"
  # -timeout: an input that runs longer than 10 s counts as a hang.
  TMPDIR="$run/tmp" "$build/fuzz/$target" "$run/corpus" "fuzz/corpus/${target#fuzz_}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$run/artifacts/" >"$run/log" 2>&1 || true
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -n 1)
  executions=${executions:-0}
  findings=$(find "$run/artifacts" -type f | wc -l)
  if [ "$findings" -eq 0 ] && ! grep -q '^Done [0-9]* runs' "$run/log"; then
    findings=1 # ended without finishing its time and without an input to show for it
  fi
  printf '%-22s %14s %9s\n' "$target" "$executions" "$findings"
  total=$((total + executions))
  found=$((found + findings))
done
printf '%-22s %14s %9s\n' total "$total" "$found"
if [ "$found" -ne 0 ]; then
  echo "Findings: see $build/fuzz-runs/*/artifacts and the log beside them." >&2
  exit 1
fi
