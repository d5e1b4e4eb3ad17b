#!/usr/bin/env bash
# quorvista-thumbnailer against ffmpegthumbnailer -s 256 -t 50% on the same 720p videos, in one
# run: the median wall time of RUNS runs per file and tool, and, when BUILD_DIR holds
# bench/cputime (the target cputime), the median processor time (user + system), which other
# work on a loaded machine disturbs far less.
#   bench/engine/thumbnailer_compare.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds src/tools/quorvista-thumbnailer (default build/bench, a Release build).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/bench}
runs=${2:-9}
ours=$build/src/tools/quorvista-thumbnailer
for tool in ffmpegthumbnailer ffmpeg; do
  command -v $tool > /dev/null || { echo "$tool is missing (scripts/install-deps.sh engine)"; exit 1; }
done
[ -x "$ours" ] || { echo "build $ours first"; exit 1; }

media=$build/bench/engine/media
mkdir -p "$media"
make_video() { # name, ffmpeg video options
  [ -f "$media/$1" ] && return
  ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=20 $2 "$media/tmp-$1" && mv "$media/tmp-$1" "$media/$1"
}
make_video 720p-mpeg4.avi "-c:v mpeg4 -q:v 4"
make_video 720p-mjpeg.avi "-c:v mjpeg -q:v 4"
make_video 720p-mpeg2.mpg "-c:v mpeg2video -b:v 6M"

median_ms() { # command...
  local times=()
  for ((i = 0; i < runs; i++)); do
    local t0 t1
    t0=$(date +%s%N); "$@" > /dev/null 2>&1 || true; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

cputime=$build/bench/cputime
median_cpu_ms() { # command...
  [ -x "$cputime" ] || { echo -; return; }
  local times=()
  for ((i = 0; i < runs; i++)); do times+=($(( $("$cputime" "$@") / 1000 ))); done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

out=$(mktemp -d)
printf '%-16s %14s %18s %18s %18s\n' file "quorvista (ms)" "ffmpegthumbnailer" "quorvista cpu" \
  "ffmpegthumb. cpu"
for f in 720p-mpeg4.avi 720p-mjpeg.avi 720p-mpeg2.mpg; do
  q=$(median_ms "$ours" -s 256 "$media/$f" "$out/q.png")
  p=$(median_ms ffmpegthumbnailer -s 256 -t 50% -i "$media/$f" -o "$out/f.png")
  qc=$(median_cpu_ms "$ours" -s 256 "$media/$f" "$out/q.png")
  pc=$(median_cpu_ms ffmpegthumbnailer -s 256 -t 50% -i "$media/$f" -o "$out/f.png")
  printf '%-16s %14s %18s %18s %18s\n' "$f" "$q" "$p" "$qc" "$pc"
done
rm -rf "$out"
