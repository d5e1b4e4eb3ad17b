// Names of codec numbers: the FourCC of a video stream, the wave format tag of an audio stream,
// and the major type of a media type met by the media detector. Fixed tables, no state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qv {

// The table text of a FourCC (first character in the low byte; exact match, so a code in lower
// case is not found), else "Unknown (" + the four bytes + ")".
std::string FourCCName(std::uint32_t value);
// The four code bytes as a text, low byte first, every byte unchanged (zero bytes included).
std::string FourCCText(std::uint32_t value);
// The table text of a wave format tag, else "Unknown (" + the value in decimal + ")".
std::string WaveFormatName(std::int32_t value);
// The codec name of a stream's Compression: empty for 0 and negative values and for kinds
// other than audio (wave format tag) and video (FourCC).
std::string CompressionName(std::int32_t value, int streamKind);

// A GUID as the media detector reports a media type's major type.
struct TGuid {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};
    friend constexpr bool operator==(const TGuid&, const TGuid&) = default;
};

// The platform's major-type identifiers (MEDIATYPE_*), kept so that a detector can name the
// kind of a stream in the same terms as the information record's readers.
inline constexpr TGuid MEDIATYPE_AnalogAudio{
    0x0482DEE1, 0x7817, 0x11CF, {0x8A, 0x03, 0x00, 0xAA, 0x00, 0x6E, 0xCB, 0x65}};
inline constexpr TGuid MEDIATYPE_AnalogVideo{
    0x0482DDE1, 0x7817, 0x11CF, {0x8A, 0x03, 0x00, 0xAA, 0x00, 0x6E, 0xCB, 0x65}};
inline constexpr TGuid MEDIATYPE_Audio{
    0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_AUXLine21Data{
    0x670AEA80, 0x3A82, 0x11D0, {0xB7, 0x9B, 0x00, 0xAA, 0x00, 0x37, 0x67, 0xA7}};
inline constexpr TGuid MEDIATYPE_File{
    0x656C6966, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_Interleaved{
    0x73766169, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_LMRT{
    0x74726C6D, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_Midi{
    0x7364696D, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_MPEG2_PES{
    0xE06D8020, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
inline constexpr TGuid MEDIATYPE_ScriptCommand{
    0x73636D64, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_Stream{
    0xE436EB83, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr TGuid MEDIATYPE_Text{
    0x73747874, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_Timecode{
    0x0482DEE3, 0x7817, 0x11CF, {0x8A, 0x03, 0x00, 0xAA, 0x00, 0x6E, 0xCB, 0x65}};
inline constexpr TGuid MEDIATYPE_URL_STREAM{
    0x736C7275, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr TGuid MEDIATYPE_Video{
    0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The name of a media type's major type ("Audio", "Video", ...), "Unknown" for any other GUID.
std::string MajorTypeName(const TGuid& majorType);
// The same lookup under the name the collector's callers know it by.
inline std::string MediaTypeName(const TGuid& majorType) {
    return MajorTypeName(majorType);
}

} // namespace qv
