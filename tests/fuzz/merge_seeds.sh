#!/usr/bin/env bash
# Minimises raw seed files into a fuzz target's seed corpus with the target's own -merge=1: only
# the files that add coverage are kept. Usage: merge_seeds.sh FUZZER OUTDIR RAWDIR
set -euo pipefail
fuzzer=$1 out=$2 raw=$3
rm -rf "$out"
mkdir -p "$out"
if ! "$fuzzer" -merge=1 -rss_limit_mb=2048 -timeout=10 "$out" "$raw" >"$out.log" 2>&1; then
  cat "$out.log" >&2
  exit 1
fi
