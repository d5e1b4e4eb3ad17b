#!/usr/bin/env bash
# Writing INFO tags into a 2 GB AVI against a 2 MB one: the rewrite touches only the header part
# and the tail, so both should take about the same time. The peer is ffmpeg, which has to copy the
# whole file to change its title. Both files are generated sparse (frame data are holes).
#   bench/avitag/run.sh [WORK_FOLDER]     (default: a temporary folder, removed afterwards)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/release
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target quorvista-info make_sparse_avi >/dev/null
tag=$build/src/tools/quorvista-info
make=$build/bench/avitag/make_sparse_avi

work=${1:-$(mktemp -d)}
[ -n "${1:-}" ] || trap 'rm -rf "$work"' EXIT
runs=5

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" -v n="${3:-1}" 'BEGIN { print (b - a) / n }'; }

printf '%-8s %12s %10s %16s %16s\n' file bytes on-disk "tag write (s)" "ffmpeg copy (s)"
for sizes in "2MB 2" "2GB 2047"; do
  set -- $sizes
  name=$1 frames=$2
  f=$work/in-$name.avi
  "$make" "$f" "$frames"
  bytes=$(stat -c %s "$f")
  disk=$(du -h "$f" | cut -f1)
  # Several writes with changing texts; the mean of one write is reported.
  t0=$(now)
  for i in $(seq $runs); do
    "$tag" --set-avi-tag "INAM=Title $i" "ICMT=Run $i of the benchmark" "$f"
  done
  t1=$(now)
  ours=$(elapsed "$t0" "$t1" "$runs")
  t0=$(now)
  ffmpeg -v error -y -i "$f" -c copy -metadata title=x "$work/out-$name.avi"
  t1=$(now)
  peer=$(elapsed "$t0" "$t1")
  rm -f "$work/out-$name.avi"
  "$tag" --avi-tags "$f" >/dev/null
  ffprobe -v error -show_entries stream=nb_frames -of csv=p=0 "$f" >/dev/null
  printf '%-8s %12s %10s %16.4f %16.3f\n' "$name" "$bytes" "$disk" "$ours" "$peer"
  rm -f "$f"
done
