#!/usr/bin/env bash
# A longer fuzzing run than the test suite's: every fuzz target from its seeds (and its kept
# regression inputs) for MINUTES, one target at a time, then the lines of each target's parsers
# that the corpus reaches, measured with clang's source coverage.
#   bench/fuzz-soak.sh MINUTES [TARGET...]
# MINUTES may be a fraction (0.34 is about the test suite's 20 s). Builds the fuzz targets with the
# sanitizers in build/fuzz (as scripts/test.sh does) and a coverage variant without them in
# build/fuzz-cov; each run's corpus, log and profile go to build/fuzz-soak/<target>/ (the
# corpus starts empty every time). Prints one line per target: runs, runs per second, libFuzzer's
# coverage points, corpus files and bytes, peak resident memory, and the lines covered in each of
# the target's source files by the seeds alone and by the corpus after the run. A crash or leak
# leaves its input in build/fuzz-soak/<target>/ and makes the script exit non-zero at the end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=${1:?usage: bench/fuzz-soak.sh MINUTES [TARGET...]}
shift
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60 + 0.5); print s < 1 ? 1 : s }')
fuzz=$root/build/fuzz
cov=$root/build/fuzz-cov
soak=$root/build/fuzz-soak
src=$root/tests/fuzz

# The source files each target exists to test; coverage is reported for these.
declare -A files=(
  [fuzz_ac3]="src/mediainfo/AC3.cpp"
  [fuzz_avi]="src/mediainfo/AVIInfo.cpp"
  [fuzz_avitag]="src/mediainfo/AVITag.cpp src/mediainfo/AVITagWalk.cpp src/mediainfo/AVITagJournal.cpp"
  [fuzz_command_frame]="src/platform/CommandFrame.cpp"
  [fuzz_id3v2]="src/mediainfo/ID3v2.cpp src/mediainfo/ID3v1.cpp"
  [fuzz_infotext]="src/mediainfo/MediaInfoString.cpp src/mediainfo/MediaInfoRec.cpp"
  [fuzz_ini]="src/platform/IniFile.cpp"
  [fuzz_instance_record]="src/platform/InstanceRecord.cpp"
  [fuzz_mpeg]="src/mediainfo/MPEGaudio.cpp src/mediainfo/ID3v2.cpp src/mediainfo/ID3v1.cpp"
  [fuzz_mpegps]="src/mediainfo/MPEGPSTime.cpp"
  [fuzz_ogg]="src/mediainfo/OggVorbis.cpp"
  [fuzz_playlist]="src/playlist/PlaylistFiles.cpp src/playlist/VXPlayList.cpp"
  [fuzz_wav]="src/mediainfo/VX_MediaInfo.cpp"
  [fuzz_wma]="src/mediainfo/WMAfile.cpp"
)
if (($# > 0)); then
  targets=("$@")
else
  mapfile -t targets < <(cd "$src" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi

common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF -DQV_BUILD_FUZZ=ON
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
cmake -S "$root" -B "$fuzz" "${common[@]}" -DQV_SANITIZE=ON >/dev/null
cmake --build "$fuzz" --target "${targets[@]/%/_seeds}" >/dev/null
cmake -S "$root" -B "$cov" "${common[@]}" -DQV_SANITIZE=OFF -DQV_FUZZ_SEEDS=OFF -DQV_FUZZ_COVERAGE=ON >/dev/null
cmake --build "$cov" --target "${targets[@]}" >/dev/null

# "covered/lines (percent)" of each file: the corpus folders given are replayed once through the
# coverage build.
lines_covered() { # target profile-name dir...
  local t=$1 name=$2
  shift 2
  local out=$soak/$t
  LLVM_PROFILE_FILE=$out/$name.profraw "$cov/tests/fuzz/$t" -runs=0 "$@" >"$out/$name-replay.log" 2>&1
  llvm-profdata merge -sparse "$out/$name.profraw" -o "$out/$name.profdata"
  local f report=
  for f in ${files[$t]}; do
    report+=$(llvm-cov report "$cov/tests/fuzz/$t" -instr-profile="$out/$name.profdata" "$root/$f" |
      awk -v f="$(basename "$f")" '$1 ~ /^TOTAL$/ { printf "%s %d/%d  ", f, $8 - $9, $8 }')
  done
  echo "${report%  }"
}

failed=0
printf 'soak of %s s per target (%s min)\n' "$seconds" "$minutes"
for t in "${targets[@]}"; do
  out=$soak/$t
  rm -rf "$out"
  mkdir -p "$out/corpus"
  args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$out/")
  [[ -f $src/$t.dict ]] && args+=(-dict="$src/$t.dict")
  inputs=("$fuzz/tests/fuzz/$t-seeds")
  [[ -d $src/regressions/$t ]] && inputs+=("$src/regressions/$t")
  if ! "$fuzz/tests/fuzz/$t" "${args[@]}" "$out/corpus" "${inputs[@]}" >"$out/fuzz.log" 2>&1; then
    failed=1
    echo "$t: FAILED, see $out/fuzz.log"
  fi
  final() { awk -v k="stat::$1:" '$1 == k { print $2 }' "$out/fuzz.log"; }
  points=$(grep -E '^#[0-9]+' "$out/fuzz.log" | tail -1 | sed -E 's/.*cov: ([0-9]+).*/\1/')
  printf '%-14s runs %9s  %7s/s  cov %5s  corpus %5s files %8s B  rss %4s MB\n' "$t" \
    "$(final number_of_executed_units)" "$(final average_exec_per_sec)" "$points" \
    "$(find "$out/corpus" "${inputs[@]}" -type f | wc -l)" \
    "$(find "$out/corpus" "${inputs[@]}" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')" \
    "$(final peak_rss_mb)"
  printf '%-14s lines from the seeds: %s\n' "" "$(lines_covered "$t" seeds "${inputs[@]}")"
  printf '%-14s lines after the run:  %s\n' "" "$(lines_covered "$t" soak "$out/corpus" "${inputs[@]}")"
done
exit $failed
