// The information record of one media file. Its byte form (1489 bytes, little-endian, no gaps)
// is what the content plug-in's UpdateInfos receives; in memory it is a plain value with the
// texts as UTF-8 strings, cut to their slots when stored (SetSlotText) and again when packed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Bytes.h"

namespace qv {

enum TStreamKind : std::uint8_t { skUnknown = 0, skAudio = 1, skVideo = 2, skMidi = 3, skPicture = 5 };

inline constexpr std::size_t kMediaInfoRecSize = 1489;
inline constexpr std::size_t kStreamInfoSize = 166;
inline constexpr std::size_t kMaxStreams = 4;
inline constexpr std::size_t kFileNameCapacity = 255;
inline constexpr std::size_t kTagCapacity = 50;
inline constexpr std::size_t kTypeTextCapacity = 100;

struct TStreamInfo {
    std::uint8_t Kind = skUnknown;
    std::string TypeText;         // at most 100 bytes
    double Duration = 0;          // seconds
    std::int32_t Compression = 0; // audio: wave format tag; video: FourCC, first character in the low byte
    std::int32_t SampleRate = 0;
    double FrameRate = 0;
    std::int32_t BitRate = 0; // kbit/s
    double VBitRate = 0;      // audio: 0 constant, 1 variable bit rate; video: kbit/s
    std::int32_t Channels = 0;
    std::int32_t BitCount = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t KeyFrames = 0;
    std::array<std::uint8_t, 8> Reserved{};
};

struct TMediaInfoRec {
    std::string FileName; // at most 255 bytes
    std::int32_t FileSize = 0;
    std::int32_t StreamCount = 0;
    // Tag slots, at most 50 bytes each.
    std::string Artist, Comment, Copyright, Title, Product, Source, Subject, DisplayName, Genre, Language,
        Software;
    std::array<TStreamInfo, kMaxStreams> Streams;
};

// Stores text into a slot of the given capacity, cut at a UTF-8 character boundary.
void SetSlotText(std::string& slot, std::string_view text, std::size_t capacity);
inline void SetTag(std::string& slot, std::string_view text) {
    SetSlotText(slot, text, kTagCapacity);
}

// Wave format tags that the readers store as an audio stream's Compression.
inline constexpr std::int32_t kWaveFormatPcm = 0x0001;
inline constexpr std::int32_t kWaveFormatMpeg = 0x0050; // MPEG-1 Layer I and II
inline constexpr std::int32_t kWaveFormatMpegLayer3 = 0x0055;
inline constexpr std::int32_t kWaveFormatWmaV1 = 0x0160;
inline constexpr std::int32_t kWaveFormatWma = 0x0165;
inline constexpr std::int32_t kWaveFormatAc3 = 0x2001;
inline constexpr std::int32_t kWaveFormatOggVorbis = 0x6740;
inline constexpr std::int32_t kWaveFormatExtensible = 0xFFFE;

// The record of a file that holds one audio stream: its name, its size (the low 32 bits, as the
// record keeps it), one stream and that stream's kind and format tag. Returns the stream's slot
// for the reader's other figures.
TStreamInfo& SetSingleAudioStream(TMediaInfoRec& rec, std::string_view fileName, std::uint64_t fileSize,
                                  std::int32_t formatTag);

// The record's tag slot that a RIFF INFO item fills (IART the artist, INAM the title ...; DISP the
// display name), or null for an item the record has no slot for. AVI and WAV files share them.
std::string TMediaInfoRec::*InfoItemSlot(std::string_view id);

// Clears the record as the collector does before reading: names, counts, tags and every stream
// field from Kind to KeyFrames; Reserved is kept.
void ClearMediaInfoRec(TMediaInfoRec& rec);

using MediaInfoBytes = std::array<std::uint8_t, kMediaInfoRecSize>;
MediaInfoBytes PackMediaInfoRec(const TMediaInfoRec& rec);
// Reads a record from its byte form (at least 1489 bytes; fewer give an empty record).
TMediaInfoRec UnpackMediaInfoRec(ByteView bytes);

// Field offsets of the byte form.
namespace mir {
inline constexpr std::size_t FileName = 0, FileSize = 256, StreamCount = 260, Artist = 264, Comment = 315,
                             Copyright = 366, Title = 417, Product = 468, Source = 519, Subject = 570,
                             DisplayName = 621, Genre = 672, Language = 723, Software = 774, Streams = 825;
// Relative to a stream slot.
inline constexpr std::size_t Kind = 0, TypeText = 1, Duration = 102, Compression = 110, SampleRate = 114,
                             FrameRate = 118, BitRate = 126, VBitRate = 130, Channels = 138, BitCount = 142,
                             Width = 146, Height = 150, KeyFrames = 154, Reserved = 158;
} // namespace mir

} // namespace qv
