#!/usr/bin/env bash
# Fuzzes one target for a number of seconds:
#
#   fuzz/run.sh TARGET SECONDS [libFuzzer options]
#
# TARGET names one of the folders of fuzz/corpus/ (listed below).
# The committed seeds in fuzz/corpus/TARGET are read and never written; new inputs go to
# build/fuzz/work/TARGET/corpus and the log to build/fuzz/work/TARGET/fuzz.log. A crash, leak,
# sanitizer report or broken invariant saves its input in build/fuzz/work/TARGET/ and ends the
# run with a non-zero exit code. With ZOLT_FUZZ_NO_BUILD=1 the targets are not rebuilt first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/help.sh"

# The usage, then the targets: one per seed corpus.
usage() {
  print_usage "$0"
  echo
  echo "targets: $(find "$root/fuzz/corpus" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort | tr '\n' ' ')"
}
case "${1:-}" in
  --help | -h)
    usage
    exit 0
    ;;
esac
if [ $# -lt 2 ]; then
  usage >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [ ! -d "$root/fuzz/corpus/$target" ]; then
  echo "fuzz/run.sh: no target \"$target\" (see fuzz/corpus/)" >&2
  exit 2
fi
if [ "${ZOLT_FUZZ_NO_BUILD:-0}" = 1 ]; then
  build=${ZOLT_FUZZ_BUILD_DIR:-$root/build/fuzz}
else
  build=$("$root/fuzz/build.sh")
fi
work=$build/work/$target
mkdir -p "$work/corpus"

# The dictionaries of the formats the target reads.
case $target in
  pcx_disk | glyph_sheet) dicts=(pcx) ;;
  bigfile) dicts=(bigfile) ;;
  pcx_archive) dicts=(bigfile pcx) ;;
  *) dicts=() ;;
esac
options=()
if [ ${#dicts[@]} -gt 0 ]; then
  for dict in "${dicts[@]}"; do cat "$root/fuzz/dict/$dict.dict"; done >"$work/target.dict"
  options+=("-dict=$work/target.dict")
fi

status=0
"$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/" "${options[@]}" "$@" "$work/corpus" "$root/fuzz/corpus/$target" \
  >"$work/fuzz.log" 2>&1 || status=$?
done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/fuzz.log" | tail -1 || true)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz.log")
if [ $status -ne 0 ]; then
  echo "$target: FAILED after fuzzing (exit code $status); log: $work/fuzz.log" >&2
  grep -E 'ERROR|SUMMARY|invariant broken|Test unit written|^    ' "$work/fuzz.log" | head -20 >&2
  exit 1
fi
cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' <<<"$done_line")
ft=$(sed -n 's/.* ft: \([0-9]*\) .*/\1/p' <<<"$done_line")
echo "$target: ${seconds} s, ${rate:-?} execs/s, cov: ${cov:-?}, ft: ${ft:-?}, no finding"
