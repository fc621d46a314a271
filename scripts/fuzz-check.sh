#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer), replays every committed corpus file through its target, then
# fuzzes every target for a short fixed time, all targets at once. Fails on any crash, leak,
# sanitizer report or broken invariant. ZOLT_FUZZ_SECONDS sets the time per target (30).
#
#   scripts/fuzz-check.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/help.sh"
answer_help "$0" "$@"
seconds=${ZOLT_FUZZ_SECONDS:-30}
# One target for each seed corpus, as fuzz/CMakeLists.txt builds one for each *_fuzz.cpp.
mapfile -t targets < <(find "$root/fuzz/corpus" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)

build=$("$root/fuzz/build.sh")
mkdir -p "$build/work"

failed=0
for target in "${targets[@]}"; do
  mapfile -t files < <(find "$root/fuzz/corpus/$target" -type f | sort)
  log=$build/work/replay-$target.log
  if "$build/fuzz_$target" -artifact_prefix="$build/work/replay-$target-" "${files[@]}" \
    >"$log" 2>&1; then
    echo "$target: replayed ${#files[@]} corpus files"
  else
    echo "$target: corpus replay FAILED; log: $log" >&2
    grep -E 'Running:|ERROR|SUMMARY|invariant broken' "$log" | tail -20 >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1

pids=()
for target in "${targets[@]}"; do
  ZOLT_FUZZ_NO_BUILD=1 ZOLT_FUZZ_BUILD_DIR=$build "$root/fuzz/run.sh" "$target" "$seconds" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
if [ $failed -ne 0 ]; then
  echo "fuzz check FAILED" >&2
  exit 1
fi
echo "fuzz check passed"
