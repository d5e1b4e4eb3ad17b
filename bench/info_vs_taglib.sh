#!/usr/bin/env bash
# Per-file cost of quorvista-info --json --no-fallback against an in-process TagLib scanner
# (bench/taglib_scan.cpp) and mediainfo, over the same generated files, in one run.
#   bench/info_vs_taglib.sh [FILES_PER_SET] [ROUNDS]
# Builds a Release tree in build/bench, makes the corpus in build/bench/corpus (kept between
# runs), runs every tool ROUNDS times per set over warm files and reports the best round.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
n=${1:-300}
rounds=${2:-5}
build=$root/build/bench
corpus=$build/corpus

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target quorvista-info taglib_scan >/dev/null
info=$build/src/tools/quorvista-info
taglib=$build/bench/taglib_scan

# One encoded file per set, copied n times (every copy its own file), so that encoding does not
# dominate the set-up; the copies differ in name only.
ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)
make_set() { # name ext command...
    local name=$1 ext=$2
    shift 2
    local dir=$corpus/$name
    [ -f "$dir/.done-$n" ] && return
    rm -rf "$dir" && mkdir -p "$dir"
    "$@" "$dir/base.$ext"
    for i in $(seq -w 1 "$n"); do cp "$dir/base.$ext" "$dir/f$i.$ext"; done
    rm "$dir/base.$ext"
    touch "$dir/.done-$n"
}
mkdir -p "$corpus"
meta=(-metadata title="Title ü" -metadata artist="Artist" -metadata album="Album" -metadata genre="Rock"
      -metadata track=3 -metadata date=2001 -metadata comment="Comment")
make_set mp3-cbr-id3v23 mp3 "${ff[@]}" -f lavfi -i sine=duration=10 -ac 2 -c:a libmp3lame -b:a 128k \
    -id3v2_version 3 -write_id3v1 1 "${meta[@]}"
make_set mp3-vbr-id3v24 mp3 "${ff[@]}" -f lavfi -i sine=duration=10 -ac 2 -c:a libmp3lame -q:a 2 \
    -id3v2_version 4 "${meta[@]}"
make_set wav-list wav "${ff[@]}" -f lavfi -i sine=duration=1 -ac 2

best() { # command... -> best wall time in microseconds over the rounds
    local b= t0 t1 d
    for _ in $(seq "$rounds"); do
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        t1=$(date +%s%N)
        d=$(((t1 - t0) / 1000))
        if [ -z "$b" ] || [ "$d" -lt "$b" ]; then b=$d; fi
    done
    echo "$b"
}

# Two figures per tool: the wall time of one process over the whole set divided by the file
# count (start-up included once), and the cost of each further file: (whole set - first file
# alone) / (files - 1), which leaves the start-up of each program out.
printf '%-15s %5s | %-29s | %-29s | %s\n' "" "" "per file, start-up included" "per further file" "ratios (further file)"
printf '%-15s %5s | %9s %9s %9s | %9s %9s %9s | %9s %9s\n' set files qv taglib mediainfo qv taglib mediainfo taglib/qv minfo/qv
for dir in "$corpus"/*/; do
    set_name=$(basename "$dir")
    files=("$dir"f*)
    count=${#files[@]}
    cat "${files[@]}" >/dev/null # warm the page cache
    q=$(best "$info" --json --no-fallback "${files[@]}")
    q1=$(best "$info" --json --no-fallback "${files[0]}")
    t=$(best "$taglib" "${files[@]}")
    t1=$(best "$taglib" "${files[0]}")
    m=$(best timeout 600 mediainfo --Output=JSON "${files[@]}")
    m1=$(best timeout 600 mediainfo --Output=JSON "${files[0]}")
    awk -v s="$set_name" -v c="$count" -v q="$q" -v t="$t" -v m="$m" -v q1="$q1" -v t1="$t1" -v m1="$m1" 'BEGIN {
        fq = (q - q1) / (c - 1); ft = (t - t1) / (c - 1); fm = (m - m1) / (c - 1)
        printf "%-15s %5d | %9.1f %9.1f %9.1f | %9.1f %9.1f %9.1f | %9.2f %9.2f\n",
               s, c, q / c, t / c, m / c, fq, ft, fm, ft / fq, fm / fq }'
done
echo "(microseconds; best of $rounds rounds; warm page cache; quorvista-info --json --no-fallback,"
echo " bench/taglib_scan (TagLib, average audio properties, the same fields), mediainfo --Output=JSON)"
