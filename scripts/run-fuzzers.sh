#!/usr/bin/env bash
# Runs every built libFuzzer program for the given number of seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shopt -s nullglob
found=0
for f in build/fuzz/fuzz/fuzz_*; do
  [[ -x $f && -f $f ]] || continue
  found=1
  name=$(basename "$f")
  corpus=fuzz/corpus/${name#fuzz_}
  mkdir -p "build/fuzz/corpus/$name"
  echo "fuzzing $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -print_final_stats=1 "build/fuzz/corpus/$name" $( [[ -d $corpus ]] && echo "$corpus" ) 2>&1 | tail -n 3
done
[[ $found == 1 ]] || echo "no fuzzers built"
