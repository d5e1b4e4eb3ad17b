#!/usr/bin/env bash
# Makes the media fixtures of the information tests with real encoders (lame, ffmpeg) into the
# folder given as $1. Every file is named after what it shows.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)
tone() { "${ff[@]}" -f lavfi -i "sine=frequency=440:sample_rate=$1:duration=$2" -ac "$3" "$4"; }

# PCM sources for lame; ffmpeg writes a LIST/INFO chunk before "data".
tone 44100 3 2 stereo-44k.wav
tone 22050 3 1 mono-22k.wav
cp stereo-44k.wav wav-list-chunk.wav
# 6 channels of 24-bit samples: WAVE_FORMAT_EXTENSIBLE with a 40-byte format chunk.
"${ff[@]}" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=2" -af "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0" \
  -c:a pcm_s24le wav-extensible.wav
"${ff[@]}" -i stereo-44k.wav -metadata title="Wav Title" -metadata artist="Wav Artist" \
  -metadata comment="Wav comment" wav-tagged.wav
# A header-only writer without the LIST chunk.
"${ff[@]}" -i stereo-44k.wav -fflags +bitexact -map_metadata -1 wav-canonical.wav

# lame: CBR (an "Info" frame first), VBR (Xing header with the LAME tag), MPEG-2 mono.
lame --quiet -b 128 --tt "CBR Title" --ta "CBR Artist" --tl "CBR Album" --ty 2001 --tn 7 --tg Rock \
  --tc "CBR comment" --add-id3v2 stereo-44k.wav lame-cbr-id3.mp3
lame --quiet -V 2 stereo-44k.wav lame-vbr-xing.mp3
lame --quiet -b 32 -m m mono-22k.wav lame-mpeg2-mono.mp3
# VBR without the Xing/LAME tag (-t): one second each of silence, noise and a tone, so that the
# frames' bit rates differ.
"${ff[@]}" -f lavfi -i "aevalsrc=exprs='if(lt(t,1),0,if(lt(t,2),random(0)*2-1,sin(440*2*PI*t)))':s=44100:d=3" \
  -ac 2 varied-44k.wav
lame --quiet -V 2 -t varied-44k.wav lame-vbr-no-header.mp3
lame --quiet -b 128 --id3v1-only --tt "Only v1" --ta "V1 Artist" --tn 9 --tg Jazz stereo-44k.wav lame-id3v1.mp3

# ffmpeg's ID3v2 writer: 2.3 with UTF-16 (BOM) texts and 2.4 with UTF-8 texts, and an ID3v1 tag.
meta=(-metadata "title=ÿ Ÿes ǿ Snowman ☃" -metadata "artist=Björk" -metadata "album=Ålbum"
      -metadata "comment=Kommentar ü" -metadata "genre=Pop" -metadata "track=3/12" -metadata "date=1999"
      -metadata "copyright=© Someone" -metadata "encoded_by=Enc ü")
"${ff[@]}" -i stereo-44k.wav -c:a libmp3lame -b:a 96k -id3v2_version 3 "${meta[@]}" ffmpeg-id3v23-utf16.mp3
"${ff[@]}" -i stereo-44k.wav -c:a libmp3lame -b:a 96k -id3v2_version 4 -write_id3v1 1 "${meta[@]}" \
  ffmpeg-id3v24-utf8.mp3
# MPEG-1 Layer II.
"${ff[@]}" -i stereo-44k.wav -c:a mp2 -b:a 192k -f mp2 ffmpeg-layer2.mp3
# One file of each other format the readers know, for the in-memory entries and the tool.
"${ff[@]}" -i stereo-44k.wav -c:a libvorbis -q:a 3 -metadata title="Ogg Title" -metadata artist="Ogg Artist" \
  ffmpeg-vorbis.ogg
"${ff[@]}" -i stereo-44k.wav -c:a wmav2 -b:a 128k -metadata title="Wma Title" -metadata artist="Wma Artist" \
  ffmpeg-wmav2.wma
"${ff[@]}" -i stereo-44k.wav -c:a ac3 -b:a 192k ffmpeg-stereo.ac3
"${ff[@]}" -f lavfi -i "testsrc=size=160x120:rate=25:duration=2" -i stereo-44k.wav -t 2 -c:v mpeg4 -g 10 \
  -c:a libmp3lame -b:a 128k -metadata title="Avi Title" -metadata artist="Avi Artist" ffmpeg-mpeg4.avi
touch fixtures.stamp
