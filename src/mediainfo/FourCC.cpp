/*
 * Turns codec numbers and media-type GUIDs into display names. FourCCs and wave format tags are
 * found by binary search in the two sorted tables of FourCCTable.cpp. Unknown codes fall back to a
 * text built from the value, and major types are matched by linear scan over a fixed list.
 */
#include "mediainfo/FourCC.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "mediainfo/FourCCTable.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

namespace {

// Binary search over a table sorted ascending by key. It returns the entry whose key equals `key`,
// or null when none does.
template <std::size_t N>
const CodecName* FindCodec(const std::array<CodecName, N>& table, std::uint32_t key) {
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const CodecName& e, std::uint32_t k) { return e.key < k; });
    // lower_bound gives the first key not below `key`, so an exact match is still required here.
    return it != table.end() && it->key == key ? &*it : nullptr;
}

} // namespace

// Example: 0x34363248 gives the bytes 0x48, 0x32, 0x36, 0x34 in that order. A zero byte becomes a
// real '\0' inside the string.
std::string FourCCText(std::uint32_t value) {
    std::string text(4, '\0');
    for (std::size_t i = 0; i < 4; ++i)
        text[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

std::string FourCCName(std::uint32_t value) {
    if (const CodecName* e = FindCodec(FourCCNames(), value)) return std::string(e->text);
    return "Unknown (" + FourCCText(value) + ")";
}

// A negative value skips the lookup, so for example -1 always gives "Unknown (-1)".
std::string WaveFormatName(std::int32_t value) {
    if (value >= 0) {
        if (const CodecName* e = FindCodec(WaveFormatNames(), static_cast<std::uint32_t>(value)))
            return std::string(e->text);
    }
    return "Unknown (" + std::to_string(value) + ")";
}

// Zero and negative values give an empty name even for audio and video. So the wave table's entry
// for 0 is reached only through WaveFormatName itself.
std::string CompressionName(std::int32_t value, int streamKind) {
    if (value <= 0) return {};
    if (streamKind == skAudio) return WaveFormatName(value);
    if (streamKind == skVideo) return FourCCName(static_cast<std::uint32_t>(value));
    return {};
}

std::string MajorTypeName(const TGuid& majorType) {
    // Compared in this order; the first match gives the text.
    static constexpr std::pair<TGuid, std::string_view> kMajorTypes[] = {
        {MEDIATYPE_AnalogAudio, "AnalogAudio"},
        {MEDIATYPE_AnalogVideo, "Analogvideo"},
        {MEDIATYPE_Audio, "Audio"},
        {MEDIATYPE_AUXLine21Data, "AUXLine21Data"},
        {MEDIATYPE_File, "File"},
        {MEDIATYPE_Interleaved, "Interleaved"},
        {MEDIATYPE_LMRT, "LMRT"},
        {MEDIATYPE_Midi, "Midi"},
        {MEDIATYPE_MPEG2_PES, "MPEG2_PES"},
        {MEDIATYPE_ScriptCommand, "ScriptCommand"},
        {MEDIATYPE_Stream, "Stream"},
        {MEDIATYPE_Text, "Text"},
        {MEDIATYPE_Timecode, "Timecode"},
        {MEDIATYPE_URL_STREAM, "URL_STREAM"},
        {MEDIATYPE_Video, "Video"},
    };
    // Linear scan with exact equality of all four GUID fields; no partial match is made.
    for (const auto& [guid, text] : kMajorTypes)
        if (guid == majorType) return std::string(text);
    return "Unknown";
}

} // namespace qv
