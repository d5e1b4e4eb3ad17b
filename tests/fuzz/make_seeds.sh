#!/usr/bin/env bash
# Makes the raw seed corpus of every fuzz target into $1/<target>/: media files written by real
# encoders and muxers (lame, oggenc, vorbiscomment, ffmpeg, gst-launch-1.0), kept short so that a
# fuzzer's runs stay fast, and the few layouts no installed writer produces (ID3v2.2, the
# unsynchronised ID3v2.3 and 2.4 frames, Lyrics3, a second RIFF form of OpenDML) built byte by
# byte, as their writers lay them out. Playlists and ini files are plain text written here.
# $2, when given, is the record seed maker (make_record_seeds), run over the media seeds for the
# information text target.
# The build minimises each folder with its fuzzer's -merge=1 into <target>-seeds.
set -euo pipefail
out=$1
records=${2:-}
rm -rf "$out"
mkdir -p "$out"
cd "$out"
src=src
mkdir -p "$src"
for t in ac3 avi avitag id3v2 infotext ini mpeg mpegps ogg playlist wav wma; do mkdir -p "fuzz_$t"; done

ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)
# A short tone as WAV, the source of the audio encoders: rate, channels, seconds, file.
tone() { "${ff[@]}" -f lavfi -i "sine=frequency=440:sample_rate=$1:duration=$3" -ac "$2" "$4"; }
tone 44100 2 0.2 "$src/stereo-44k.wav"
tone 22050 1 0.2 "$src/mono-22k.wav"
tone 8000 1 0.3 "$src/mono-8k.wav"
tone 48000 2 0.2 "$src/stereo-48k.wav"
# An 8x8 picture for the cover-art frames.
"${ff[@]}" -f lavfi -i "color=c=red:size=8x8" -frames:v 1 "$src/cover.png"

# Bytes from their values, and the integer layouts of the formats.
bytes() {
  local s=
  for b in "$@"; do s+=$(printf '\\x%02x' "$b"); done
  printf "$s"
}
be32() { bytes $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)); }
be24() { bytes $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)); }
le32() { bytes $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
ss32() { bytes $(($1 >> 21 & 127)) $(($1 >> 14 & 127)) $(($1 >> 7 & 127)) $(($1 & 127)); }
size() { stat -c %s "$1"; }

# ---- MPEG audio (lame, ffmpeg): the MPEG target reads the frames and both tags.
m=fuzz_mpeg
lame --quiet -b 128 --tt "CBR Title" --ta "CBR Artist" --tl "CBR Album" --ty 2001 --tn 7 --tg Rock \
  --tc "CBR comment" --add-id3v2 "$src/stereo-44k.wav" $m/lame-cbr-id3v23-id3v1.mp3
lame --quiet -V 2 "$src/stereo-44k.wav" $m/lame-vbr-xing.mp3
lame --quiet --abr 96 "$src/stereo-44k.wav" $m/lame-abr.mp3
lame --quiet -b 32 -m m "$src/mono-22k.wav" $m/lame-mpeg2-mono.mp3
lame --quiet -b 8 -m m "$src/mono-8k.wav" $m/lame-mpeg25.mp3
lame --quiet -b 128 -p -m j "$src/stereo-44k.wav" $m/lame-crc-joint.mp3
lame --quiet -b 320 --freeformat "$src/mono-22k.wav" $m/lame-free-format.mp3 || true
lame --quiet -b 128 -t "$src/stereo-44k.wav" $m/lame-no-info-frame.mp3
lame --quiet -b 128 --id3v1-only --tt "Only v1" --ta "V1 Artist" --tn 9 --tg Jazz "$src/stereo-44k.wav" \
  $m/lame-id3v1.mp3
meta=(-metadata "title=ÿ Ÿes ǿ Snowman ☃" -metadata "artist=Björk" -metadata "album=Ålbum"
      -metadata "comment=Kommentar ü" -metadata "genre=Pop" -metadata "track=3/12" -metadata "date=1999"
      -metadata "copyright=© Someone" -metadata "encoded_by=Enc ü" -metadata "composer=Komponist"
      -metadata "language=deu")
"${ff[@]}" -i "$src/stereo-44k.wav" -c:a libmp3lame -b:a 64k -id3v2_version 3 "${meta[@]}" \
  $m/ffmpeg-id3v23-utf16.mp3
"${ff[@]}" -i "$src/stereo-44k.wav" -i "$src/cover.png" -map 0 -map 1 -c:a libmp3lame -b:a 64k -c:v png \
  -disposition:v attached_pic -id3v2_version 4 -write_id3v1 1 "${meta[@]}" $m/ffmpeg-id3v24-utf8-apic.mp3
"${ff[@]}" -i "$src/stereo-44k.wav" -c:a mp2 -b:a 192k -f mp2 $m/ffmpeg-layer2.mp3
"${ff[@]}" -i "$src/mono-22k.wav" -c:a mp2 -b:a 64k -f mp2 $m/ffmpeg-layer2-mpeg2.mp3
gst-launch-1.0 -q audiotestsrc num-buffers=12 ! audio/x-raw,rate=44100,channels=2 ! \
  lamemp3enc target=bitrate cbr=true bitrate=128 ! id3v2mux ! filesink location=$m/gst-id3v2mux.mp3 \
  2>/dev/null || rm -f $m/gst-id3v2mux.mp3
# Audio behind the hand-built tags below.
lame --quiet -b 64 -t "$src/stereo-44k.wav" "$src/frames.mp3"
head -c 2000 "$src/frames.mp3" >"$src/frames-short.mp3"

# ---- ID3v2 and ID3v1/Lyrics3: the tags of the files above, and the layouts no writer here makes.
t=fuzz_id3v2
cp $m/lame-cbr-id3v23-id3v1.mp3 $m/ffmpeg-id3v23-utf16.mp3 $m/ffmpeg-id3v24-utf8-apic.mp3 $m/lame-id3v1.mp3 $t/
[[ -f $m/gst-id3v2mux.mp3 ]] && cp $m/gst-id3v2mux.mp3 $t/
# v2.2: three-letter identifiers and 24-bit sizes.
frame22() { printf '%s' "$1"; be24 $((${#2} + 1)); bytes 0; printf '%s' "$2"; }
{
  frame22 TT2 "Title 2.2"; frame22 TP1 "Artist 2.2"; frame22 TAL "Album 2.2"; frame22 TRK "4/9"
  frame22 TYE "1998"; frame22 TCO "(17)Rock"; printf 'COM'; be24 12; bytes 0; printf 'eng'; bytes 0
  printf 'comment'
} >"$src/v22.frames"
{ printf 'ID3'; bytes 2 0 0; ss32 "$(size "$src/v22.frames")"; cat "$src/v22.frames"; } >$t/v22.tag
# v2.3 with the whole tag unsynchronised (0xFF 0x00 in the texts) and an extended header.
{
  printf 'TIT2'; be32 8; bytes 0 0; bytes 0; printf 'A'; bytes 255 0 224; printf 'BCD'
  printf 'TPE1'; be32 12; bytes 0 0; bytes 1 255 0 254 65 0 66 0 255 0 0 0
  printf 'TCON'; be32 5; bytes 0 32; bytes 0; printf '(13)'
  printf 'TXXX'; be32 5; bytes 0 0xC0; bytes 0; printf 'x'; bytes 0; printf 'yz'
} >"$src/v23.frames"
{
  printf 'ID3'; bytes 3 0 $((0x80 | 0x40)); ss32 $(($(size "$src/v23.frames") + 10)); be32 6; bytes 0 0
  be32 0; cat "$src/v23.frames"
} >$t/v23-unsync-extended.tag
# v2.4 with frame flags: unsynchronised with a data length indicator, grouped, compressed, a
# plain (not synchsafe) size, a UTF-16BE and a UTF-8 text, and a footer.
{
  printf 'TIT2'; ss32 10; bytes 0 3; ss32 4; bytes 3; printf 'T'; bytes 255 0 254; printf 'X'
  printf 'TPE1'; ss32 6; bytes 0 64; bytes 7 2 0 65 0 66
  printf 'TALB'; ss32 5; bytes 0 8; bytes 0; printf 'zip!'
  printf 'COMM'; be32 200; bytes 0 0; bytes 3; printf 'eng'; bytes 0; printf '%0195d' 0
  printf 'TDRC'; ss32 5; bytes 0 0; bytes 3; printf '2024'
} >"$src/v24.frames"
{
  printf 'ID3'; bytes 4 0 $((0x10)); ss32 "$(size "$src/v24.frames")"; cat "$src/v24.frames"
  printf '3DI'; bytes 4 0 $((0x10)); ss32 "$(size "$src/v24.frames")"
} >$t/v24-frame-flags.tag
# An ID3v1.1 tag, and Lyrics3 v2 fields in front of it.
id3v1() {
  printf 'TAG%-30.30s%-30.30s%-30.30s%-4.4s%-28.28s' "$1" "$2" "Album v1" "2003" "Comment v1"; bytes 0 5 17
}
field3() { printf '%s%05d%s' "$1" "${#2}" "$2"; }
lyrics=$(field3 IND 11; field3 LYR $'[00:01]one\r\ntwo\nthree'; field3 ETT "Lyrics Title"; field3 EAR "Lyrics Artist"
         field3 EAL "Lyrics Album"; field3 INF "Info"; field3 AUT "Author"; field3 IMG "cover.jpg||")
{ cat "$src/frames-short.mp3"; printf 'LYRICSBEGIN%s%06dLYRICS200' "$lyrics" $((${#lyrics} + 11)); id3v1 "T" "A"; } \
  >$t/lyrics3v2-id3v1.mp3
for f in $t/v22.tag $t/v23-unsync-extended.tag $t/v24-frame-flags.tag; do
  cat "$f" "$src/frames-short.mp3" >$m/"$(basename "$f" .tag)".mp3
done
cp $t/lyrics3v2-id3v1.mp3 $m/

# ---- Ogg: Vorbis from oggenc and ffmpeg, comments rewritten by vorbiscomment, other codecs.
o=fuzz_ogg
oggenc --quiet -q 1 -t "Ogg Title" -a "Ogg Artist" -l "Ogg Album" -N 5 -G Rock -d 2005 -c "COMMENT=Kommentar ü" \
  -o $o/oggenc-q1-tags.ogg "$src/stereo-44k.wav"
oggenc --quiet -q 0 --managed -b 64 -o $o/oggenc-managed-mono.ogg "$src/mono-22k.wav"
oggenc --quiet -q 4 -o $o/oggenc-48k.ogg "$src/stereo-48k.wav"
cp $o/oggenc-q1-tags.ogg "$src/comments.ogg"
vorbiscomment -w -t "TITLE=Rewritten" -t "ARTIST=Vorbiscomment" -t "GENRE=Jazz" -t "DATE=1970" \
  "$src/comments.ogg" $o/vorbiscomment-rewritten.ogg
"${ff[@]}" -i "$src/stereo-44k.wav" -c:a libvorbis -q:a 0 -metadata title="FF Title" $o/ffmpeg-vorbis.ogg
"${ff[@]}" -i "$src/stereo-48k.wav" -c:a libopus -b:a 32k $o/ffmpeg-opus.ogg || rm -f $o/ffmpeg-opus.ogg
"${ff[@]}" -i "$src/mono-8k.wav" -c:a flac -f ogg $o/ffmpeg-flac.ogg || rm -f $o/ffmpeg-flac.ogg

# ---- WMA/ASF (ffmpeg): both WMA versions, tags, a video stream.
w=fuzz_wma
"${ff[@]}" -i "$src/stereo-44k.wav" -c:a wmav2 -b:a 64k "${meta[@]}" $w/ffmpeg-wmav2-tags.wma
"${ff[@]}" -i "$src/mono-22k.wav" -c:a wmav1 -b:a 32k $w/ffmpeg-wmav1-mono.wma
"${ff[@]}" -f lavfi -i "testsrc=size=32x24:rate=5:duration=0.4" -i "$src/stereo-44k.wav" -shortest \
  -c:v wmv2 -c:a wmav2 -b:a 64k -metadata title="Wmv Title" $w/ffmpeg-wmv2.wmv

# ---- AC3 (ffmpeg): channel layouts and rates, and E-AC3.
a=fuzz_ac3
"${ff[@]}" -i "$src/stereo-48k.wav" -c:a ac3 -b:a 192k -f ac3 $a/ffmpeg-stereo.ac3
"${ff[@]}" -i "$src/mono-22k.wav" -ar 32000 -c:a ac3 -b:a 64k -f ac3 $a/ffmpeg-mono-32k.ac3
"${ff[@]}" -i "$src/stereo-44k.wav" -af "pan=5.1|c0=c0|c1=c1|c2=c0|c3=c1|c4=c0|c5=c1" -c:a ac3 -b:a 384k \
  -f ac3 $a/ffmpeg-5.1-44k.ac3
"${ff[@]}" -i "$src/stereo-48k.wav" -c:a eac3 -b:a 96k -f eac3 $a/ffmpeg-eac3.ac3

# ---- WAV (ffmpeg): the format tags the reader names, the extensible layout, RF64.
v=fuzz_wav
"${ff[@]}" -i "$src/stereo-44k.wav" -metadata title="Wav Title" -metadata artist="Wav Artist" $v/ffmpeg-pcm16-list.wav
"${ff[@]}" -i "$src/stereo-44k.wav" -fflags +bitexact -map_metadata -1 $v/ffmpeg-canonical.wav
"${ff[@]}" -i "$src/stereo-48k.wav" -af "pan=5.1|c0=c0|c1=c1|c2=c0|c3=c1|c4=c0|c5=c1" -c:a pcm_s24le \
  $v/ffmpeg-extensible-24bit.wav
for codec in pcm_u8 pcm_f32le pcm_mulaw pcm_alaw adpcm_ms adpcm_ima_wav; do
  "${ff[@]}" -i "$src/mono-8k.wav" -c:a $codec $v/ffmpeg-$codec.wav
done
"${ff[@]}" -i "$src/mono-8k.wav" -c:a libmp3lame -b:a 16k $v/ffmpeg-mp3-in-wav.wav
"${ff[@]}" -i "$src/mono-8k.wav" -rf64 always $v/ffmpeg-rf64.wav
for f in $v/*.wav; do head -c 6000 "$f" >"$f.tmp" && mv "$f.tmp" "$f"; done

# ---- AVI (ffmpeg, gst-launch): INFO tags, two audio streams, OpenDML headers, a second RIFF form.
i=fuzz_avi
vid=(-f lavfi -i "testsrc=size=16x16:rate=10:duration=0.2")
"${ff[@]}" "${vid[@]}" -i "$src/mono-8k.wav" -shortest -c:v mpeg4 -c:a libmp3lame -b:a 16k \
  -metadata title="Avi Title" -metadata artist="Avi Artist" -metadata comment="Avi comment" \
  -metadata genre="Drama" -metadata copyright="Avi copy" -metadata language="eng" $i/ffmpeg-mpeg4-mp3-info.avi
"${ff[@]}" "${vid[@]}" -i "$src/mono-8k.wav" -i "$src/stereo-48k.wav" -map 0 -map 1 -map 2 -shortest \
  -c:v mjpeg -c:a:0 pcm_u8 -c:a:1 ac3 -b:a:1 64k $i/ffmpeg-mjpeg-two-audio.avi
"${ff[@]}" "${vid[@]}" -c:v rawvideo -pix_fmt bgr24 -frames:v 1 $i/ffmpeg-rawvideo.avi
"${ff[@]}" "${vid[@]}" -i "$src/mono-22k.wav" -shortest -c:v mpeg4 -vtag XVID -c:a mp2 -b:a 32k \
  $i/ffmpeg-xvid-mp2.avi
gst-launch-1.0 -q videotestsrc num-buffers=2 ! video/x-raw,width=16,height=16 ! jpegenc ! avimux name=mux ! \
  filesink location=$i/gst-avimux-jpeg.avi audiotestsrc num-buffers=2 samplesperbuffer=400 ! audio/x-raw,rate=8000,channels=1 ! audioconvert ! mux. \
  2>/dev/null || rm -f $i/gst-avimux-jpeg.avi
# OpenDML: an AVIX form behind the file, as a muxer writes past its first gigabyte.
{
  cat $i/ffmpeg-mpeg4-mp3-info.avi
  printf 'RIFF'; le32 40; printf 'AVIXLIST'; le32 28; printf 'movi00dc'; le32 16; printf '%016d' 0
} >$i/ffmpeg-opendml-avix.avi
cp $i/*.avi fuzz_avitag/

# ---- MPEG program streams (ffmpeg): MPEG-1 and MPEG-2 system streams, DVD packs.
p=fuzz_mpegps
ps=(-f lavfi -i "testsrc=size=32x24:rate=25:duration=0.4")
"${ff[@]}" "${ps[@]}" -i "$src/stereo-44k.wav" -shortest -c:v mpeg1video -c:a mp2 -b:a 64k -f mpeg $p/ffmpeg-mpeg1.mpg
"${ff[@]}" "${ps[@]}" -i "$src/stereo-48k.wav" -shortest -c:v mpeg2video -c:a ac3 -b:a 96k -f vob $p/ffmpeg-vob.mpg
"${ff[@]}" "${ps[@]}" -c:v mpeg2video -f dvd $p/ffmpeg-dvd-video-only.mpg

# ---- Playlists in the five formats, as the players that write them lay them out. Relative names
# find the empty media files the target keeps beside its playlist; /etc/passwd stands for an
# absolute name that exists.
l=fuzz_playlist
printf '#EXTM3U\r\n#EXTINF:215,Artist - Title, with comma\r\na.mp3\r\n#EXTINF:-1,Stream\r\nb.avi\r\n/etc/passwd\r\na.mp3\r\n' \
  >$l/extended.m3u
printf '\xEF\xBB\xBFa.mp3\nb.avi\nmissing.mp3\n#comment\n' >$l/plain-bom.m3u8
printf '[playlist]\r\nFile1=a.mp3\r\nTitle1=First\r\nLength1=61\r\nfile2=b.avi\r\nLength2=-1\r\nFile3=/etc/passwd\r\nNumberOfEntries=3\r\nVersion=2\r\n' \
  >$l/winamp.pls
printf '[playlist]\nNumberOfEntries=2000000000\nFile9=a.mp3\nTitle9="quoted"\n' >$l/sparse.pls
printf '/etc/passwd\r\n>N Alloy Title\r\n/etc/passwd\r\n>N Second\r\nmissing\r\n' >$l/lightalloy.lap
printf 'Title%%Title%%185%%/etc/passwd%%\r\nOther%%Other%%0%%/etc/passwd%%\r\n' >$l/tessmark.mpl
printf '/etc/passwd|Artist - Title|215\r\n/etc/passwd|Only title\r\nno fields\r\n|||\r\n' >$l/corvane.crv

# ---- Ini files: comments, quotes, byte-order marks, line ends, repeated sections and keys, a value
# past the 2047-byte limit ending in a cut UTF-8 character.
n=fuzz_ini
printf '; comment\r\n# other comment\r\n[INTERFACE]\r\nTRAYINFOMASK="[filename] --> [duration]"\r\nVolume=-12abc\r\n\r\n[interface]\r\nvolume=99\r\n' \
  >$n/settings-crlf.ini
printf '\xEF\xBB\xBF[Lang]\nname = \x27 spaced \x27\nempty=\nnoequals\n  [ Spaced Section ]  \nkey=="a"=b\n' >$n/bom-quotes.ini
{ printf '[Long]\nvalue='; printf 'x%.0s' $(seq 2046); printf '\xc3\xa9\n[Next]\nk=v'; } >$n/long-value.ini
printf '[a]\rk=v\r[b]\nk2=2147483648\nk3=+42\nk4=  -7  \n=novalue\n[]\n[x' >$n/mixed-line-ends.ini
cp $l/winamp.pls $n/

# ---- Information records for the information text target: the readers' records of the media
# seeds in their byte form, each followed by a mask.
if [[ -n $records ]]; then
  "$records" fuzz_infotext $m/lame-cbr-id3v23-id3v1.mp3 $m/ffmpeg-id3v24-utf8-apic.mp3 $o/oggenc-q1-tags.ogg \
    $w/ffmpeg-wmv2.wmv $a/ffmpeg-5.1-44k.ac3 $i/ffmpeg-mpeg4-mp3-info.avi $i/ffmpeg-mjpeg-two-audio.avi \
    $v/ffmpeg-pcm16-list.wav
fi
rm -rf "$src"
