// The information record as text: the one-line summary of the main window, and the user's masks
// for the tray balloon and the clipboard. A mask is free text with field names in square
// brackets ("[duration]", "[artist]"); "|" starts a new line (a carriage return alone).
// Labels are interface-language texts, so a language file can translate them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/SettingsKeys.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

// The default of both masks (tray balloon and clipboard), kept with the settings catalogue.
inline constexpr std::string_view kDefaultInfoMask = keys::DefaultInfoMask;

// The interface text of an identifier. Each function that shows labels takes one (a window's
// settings context gives its own language); without it, the process's language.
using TTextOf = std::function<std::string(int id)>;

// Expands every field of mask. valuesOnly: the values alone; otherwise each behind its label
// and ": ". A field is separated from text before it by a space unless that text ends in a
// space or a line break.
std::string ExpandInfoMask(std::string_view mask, const TMediaInfoRec& record, bool valuesOnly,
                           const TTextOf& textOf);
std::string ExpandInfoMask(std::string_view mask, const TMediaInfoRec& record, bool valuesOnly);

// One field by name (letter case ignored); an unknown name, a missing stream or an empty tag
// give an empty text.
std::string ExpandInfoField(std::string_view fieldName, const TMediaInfoRec& record, bool valuesOnly,
                            const TTextOf& textOf);
std::string ExpandInfoField(std::string_view fieldName, const TMediaInfoRec& record, bool valuesOnly);

// The first of the filled stream slots whose Kind is kind, or -1.
int FindFirstStream(const TMediaInfoRec& record, int kind);

// The name of an MPEG audio channel mode as the reader stores it in BitCount (0 stereo ... 3
// mono, 4 unknown); "" for a number no reader writes.
std::string ChannelModeName(std::int32_t mode);

// Fixed notation with 15 significant digits: three decimals when the value has a fractional
// part, none otherwise; the decimal separator of the current locale.
std::string NumberText(double value);

// "Artist - Title" (or the file name), the length, the stream count and every stream's part;
// empty when the record is missing or has no streams.
std::string InfoSummaryText(const TMediaInfoRec& record, const TTextOf& textOf);
std::string InfoSummaryText(const TMediaInfoRec& record);
inline std::string InfoSummaryText(const TMediaInfoRec* record) {
    return record ? InfoSummaryText(*record) : std::string();
}

// One stream's part of the summary line, ending in ";  ".
std::string StreamSummaryText(const TStreamInfo& stream, const TTextOf& textOf);
std::string StreamSummaryText(const TStreamInfo& stream);

} // namespace qv
