#!/usr/bin/env bash
# The media search of `quorvista-playlist scan` against `find DIR -type f` on the same tree, in
# one run. The tree (made once, kept for later runs): 100 000 files in 1 000 folders three levels
# deep, 3 000 of them non-empty media files (.mp3, .ogg, .avi), the rest other files.
#
#   scan_vs_find.sh TOOL TREE [--no-info] [--runs N]
#
# Each command runs once to warm the caches, then N times (default 5); the best time counts.
# With --no-info only the search without the information step is timed; otherwise the scan with
# information (fast mode) is timed as well. The target: scan --no-info within 1.5 x find. The
# playlist is written to /dev/shm when it exists, so that the disk's flush latency does not count.
set -euo pipefail

tool=${1:?usage: scan_vs_find.sh TOOL TREE [--no-info] [--runs N]}
tree=${2:?usage: scan_vs_find.sh TOOL TREE [--no-info] [--runs N]}
shift 2
with_info=1
runs=5
while (($#)); do
  case $1 in
    --no-info) with_info=0 ;;
    --runs) runs=${2:?}; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

make_tree() {
  local tmp="$tree.making"
  rm -rf "$tmp"
  local a b c dir
  for a in $(seq -w 0 9); do
    for b in $(seq -w 0 9); do
      for c in $(seq -w 0 9); do
        dir="$tmp/genre $a/artist $b/album $c"
        mkdir -p "$dir"
        # 97 other files and 3 media files per folder.
        (cd "$dir" && touch cover{00..19}.jpg notes{00..19}.txt track{00..56}.cue &&
          printf 'ID3 media bytes' | tee song1.mp3 song2.ogg clip.avi >/dev/null)
      done
    done
  done
  mv "$tmp" "$tree"
}

[[ -d $tree ]] || make_tree
files=$(find "$tree" -type f | wc -l)
media=$(find "$tree" -type f \( -name '*.mp3' -o -name '*.ogg' -o -name '*.avi' \) -size +0 | wc -l)
# The playlist goes to a memory file system when there is one: the flush to disk of a safe save
# is no part of the search.
if [[ -d /dev/shm && -w /dev/shm ]]; then out=$(mktemp -d /dev/shm/qv-scan-XXXXXX); else out=$(mktemp -d); fi
trap 'rm -rf "$out"' EXIT

# Best wall time of a command in milliseconds.
best_ms() {
  "$@" >/dev/null
  local best= i t0 t1 ms
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    ms=$(((t1 - t0) / 1000000))
    if [[ -z $best ]] || ((ms < best)); then best=$ms; fi
  done
  echo "$best"
}

find_ms=$(best_ms find "$tree" -type f)
noinfo_ms=$(best_ms "$tool" scan "$tree" -r -o "$out/noinfo.crv" --no-info)
entries=$(wc -l <"$out/noinfo.crv")

echo "tree: $tree ($files files, $media media files); playlists written to $out"
printf '%-40s %8s ms\n' "find DIR -type f" "$find_ms"
printf '%-40s %8s ms  (%d entries)\n' "quorvista-playlist scan -r --no-info" "$noinfo_ms" "$entries"
if ((with_info)); then
  info_ms=$(best_ms "$tool" scan "$tree" -r -o "$out/info.crv")
  printf '%-40s %8s ms  (%d entries)\n' "quorvista-playlist scan -r" "$info_ms" "$(wc -l <"$out/info.crv")"
fi
ratio=$(awk -v a="$noinfo_ms" -v b="$find_ms" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5 ? "within" : "over") }')
echo "scan --no-info / find = $ratio ($verdict the 1.5 target)"
