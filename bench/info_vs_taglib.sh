#!/usr/bin/env bash
# Per-file cost (processor time) of quorvista-info --json --no-fallback against two peers over
# the same generated files, in one run:
#   - bench/taglib_scan.cpp: TagLib in one process, the same fields (the aim: at least 3 times
#     slower than quorvista-info on every format both read: MP3, Ogg Vorbis, WAV, WMA);
#   - bench/headtail.cpp: a program that only opens each file and reads 4 KiB at its head and its
#     tail (the aim: quorvista-info takes at most twice its time);
#   - mediainfo --Output=JSON when MEDIAINFO=1 (slow; for reference only).
#   bench/info_vs_taglib.sh [FILES_PER_SET] [ROUNDS]
# Builds a Release tree in build/release, makes the corpus in build/release/corpus (kept between
# runs), runs every tool ROUNDS times per set over warm files and reports the best round. The
# exit status is 1 when an aim is missed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
n=${1:-3000}
rounds=${2:-7}
build=$root/build/release
corpus=$build/corpus

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target quorvista-info quorvista-info-detector taglib_scan headtail cputime >/dev/null
info=$build/src/tools/quorvista-info
taglib=$build/bench/taglib_scan
floor=$build/bench/headtail
cputime=$build/bench/cputime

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
src=(-f lavfi -i sine=duration=10 -ac 2)
make_set mp3-cbr-id3v23 mp3 "${ff[@]}" "${src[@]}" -c:a libmp3lame -b:a 128k -id3v2_version 3 -write_id3v1 1 "${meta[@]}"
make_set mp3-vbr-id3v24 mp3 "${ff[@]}" "${src[@]}" -c:a libmp3lame -q:a 2 -id3v2_version 4 "${meta[@]}"
make_set ogg-vorbis ogg "${ff[@]}" "${src[@]}" -c:a libvorbis -q:a 4 "${meta[@]}"
make_set wma-v2 wma "${ff[@]}" "${src[@]}" -c:a wmav2 -b:a 128k "${meta[@]}"
make_set wav-list wav "${ff[@]}" -f lavfi -i sine=duration=1 -ac 2 "${meta[@]}"

best() { # command... -> least processor time (user + system) in microseconds over the rounds
    local b= d
    for _ in $(seq "$rounds"); do
        d=$("$cputime" "$@")
        if [ -z "$b" ] || [ "$d" -lt "$b" ]; then b=$d; fi
    done
    echo "$b"
}

# Two figures per tool: the wall time of one process over the whole set divided by the file
# count (start-up included once), and the cost of each further file: (whole set - first file
# alone) / (files - 1), which leaves the start-up of each program out. The aims are judged on
# the cost of each further file.
missed=0
printf '%-15s %5s | %-27s | %-27s | %-17s | %s\n' "" "" "per file, start-up included" "per further file" \
    "ratios" "aims"
printf '%-15s %5s | %8s %8s %8s | %8s %8s %8s | %8s %8s | %s\n' set files qv taglib floor qv taglib floor \
    taglib/qv qv/floor "taglib>=3x, qv<=2x floor"
for dir in "$corpus"/*/; do
    set_name=$(basename "$dir")
    files=("$dir"f*)
    count=${#files[@]}
    cat "${files[@]}" >/dev/null # warm the page cache
    q=$(best "$info" --json --no-fallback "${files[@]}")
    q1=$(best "$info" --json --no-fallback "${files[0]}")
    t=$(best "$taglib" "${files[@]}")
    t1=$(best "$taglib" "${files[0]}")
    f=$(best "$floor" "${files[@]}")
    f1=$(best "$floor" "${files[0]}")
    line=$(awk -v s="$set_name" -v c="$count" -v q="$q" -v t="$t" -v f="$f" -v q1="$q1" -v t1="$t1" -v f1="$f1" 'BEGIN {
        fq = (q - q1) / (c - 1); ft = (t - t1) / (c - 1); ff = (f - f1) / (c - 1)
        if (fq <= 0) fq = 0.001
        if (ff <= 0) ff = 0.001
        ok = (ft / fq >= 3 && fq / ff <= 2) ? "met" : "MISSED"
        printf "%-15s %5d | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %8.2f %8.2f | %s\n",
               s, c, q / c, t / c, f / c, fq, ft, ff, ft / fq, fq / ff, ok }')
    echo "$line"
    [[ "$line" == *MISSED ]] && missed=1
    if [ "${MEDIAINFO:-0}" = 1 ]; then
        m=$(best timeout 600 mediainfo --Output=JSON "${files[@]}")
        echo "                mediainfo: $(awk -v m="$m" -v c="$count" 'BEGIN { printf "%.1f", m / c }') per file"
    fi
done
echo "(microseconds of processor time, user and system; least of $rounds rounds; warm page cache;"
echo " quorvista-info --json --no-fallback,"
echo " bench/taglib_scan (TagLib, average audio properties, the same fields), bench/headtail (open,"
echo " 4 KiB at the head and at the tail, close))"
exit $missed
