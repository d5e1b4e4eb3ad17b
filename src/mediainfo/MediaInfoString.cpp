/*
 * Turns a media information record into the texts the user sees. ExpandInfoMask walks a mask and
 * hands each bracketed name to ExpandInfoField. That function finds the name's position in
 * MaskFieldNames, picks the first audio and first video stream, and formats one value, putting a
 * label in front when one is wanted. InfoSummaryText builds the main-window line from the tags,
 * the length and one StreamSummaryText part per filled slot. Every label comes through a TTextOf
 * callback; the overloads without one use the process's language, and stream loops never pass the
 * four slots whatever StreamCount claims.
 */
#include "mediainfo/MediaInfoString.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <type_traits>

#include "config/LangTexts.h"
#include "config/Language.h"
#include "core/MediaKinds.h"
#include "mediainfo/FourCC.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {

namespace {

// The default TTextOf for the overloads that take none.
std::string ProcessLangText(int id) {
    return LangText(id);
}

// The order must follow MaskFieldNames, because FieldIndex returns a position in that list and the
// label id is kMaskFieldTextBase plus the same index; the static_assert checks only the count.
enum MaskField {
    mfFileName,
    mfDuration,
    mfStreams,
    mfChannels,
    mfAllCompressors,
    mfSampleRate,
    mfBitRate,
    mfChannelMode,
    mfBitCount,
    mfVideoCompressor,
    mfFourCC,
    mfResolution,
    mfFPS,
    mfVideoBitRate,
    mfKeyFrames,
    mfArtist,
    mfComment,
    mfCopyright,
    mfTitle,
    mfProduct,
    mfSource,
    mfSubject,
    mfGenre,
    mfLanguage,
    mfSoftware,
    mfCount
};
static_assert(mfCount == std::tuple_size_v<std::remove_cvref_t<decltype(MaskFieldNames())>>,
              "one mask field per language text 4100..4124");

// Tag slots of the fields artist..software, in field order.
constexpr std::array<std::string TMediaInfoRec::*, mfSoftware - mfArtist + 1> kTagFields = {
    &TMediaInfoRec::Artist,   &TMediaInfoRec::Comment, &TMediaInfoRec::Copyright, &TMediaInfoRec::Title,
    &TMediaInfoRec::Product,  &TMediaInfoRec::Source,  &TMediaInfoRec::Subject,   &TMediaInfoRec::Genre,
    &TMediaInfoRec::Language, &TMediaInfoRec::Software};

// Kind labels are kTextKindBase plus Kind, so audio (1) gives 4011 and video (2) gives 4012.
constexpr int kTextStream = 4000, kTextStreams = 4001, kTextLength = 4002, kTextKindBase = 4010,
              kTextAudio = 4011, kTextVideo = 4012;

// A record read from outside may claim more streams than it has slots.
int FilledSlots(const TMediaInfoRec& rec) {
    // For example, a StreamCount of 7 gives 4 and one of -2 gives 0.
    return std::clamp(rec.StreamCount, std::int32_t{0}, static_cast<std::int32_t>(kMaxStreams));
}

// Nearest integer, halves to even; values that are not numbers or do not fit count as 0 or are
// held at the limit, so a hostile record cannot make the conversion undefined.
std::int64_t RoundHalfEven(double v) {
    // Examples: 2.5 becomes 2 because the floor 2 is even, 3.5 becomes 4, and -0.5 gives floor -1
    // and rest 0.5, which moves up to 0 because -1 is odd.
    if (std::isnan(v)) return 0;
    // Inside this limit every value has an exact floor and fits into int64 with room to spare.
    constexpr double kLimit = 9.0e15;
    v = std::clamp(v, -kLimit, kLimit);
    double whole = std::floor(v);
    const double rest = v - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<std::int64_t>(whole);
}

std::string DurationText(const TMediaInfoRec& rec) {
    // Only slot 0's duration is used, in milliseconds; 2.0625 s gives exactly 2062.5, which rounds
    // to 2062.
    const std::int64_t ms = RoundHalfEven(rec.Streams[0].Duration * 1000.0);
    return FormatTimeText(ms, ms, false, true);
}

// FourCC bytes go into texts shown and copied as UTF-8: a zero byte would cut the text short in
// every consumer that stops at NUL, and bytes above 0x7F are not UTF-8 on their own.
std::string DisplayableCodecText(std::string text) {
    std::erase(text, '\0');
    return Utf8OrLatin1(text);
}

// Both sides are upper-cased, so "Duration" and "DURATION" match; the result is the MaskField
// value, or -1.
int FieldIndex(std::string_view name) {
    const std::string upper = AsciiUpper(name);
    const auto& names = MaskFieldNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (AsciiUpper(names[i]) == upper) return static_cast<int>(i);
    return -1;
}

// Only the extension decides whether the bit rate figure itself is printed.
bool IsMp3Name(std::string_view fileName) {
    return UpperExt(fileName) == "MP3";
}

// Streams with no codec name are skipped. Any kind other than audio takes the video label, and
// parts are joined by single spaces, each as "label:name" when labelled.
std::string AllCompressors(const TMediaInfoRec& rec, bool labelled, const TTextOf& textOf) {
    std::string out;
    for (int i = 0; i < FilledSlots(rec); ++i) {
        const TStreamInfo& s = rec.Streams[static_cast<std::size_t>(i)];
        std::string name = DisplayableCodecText(CompressionName(s.Compression, s.Kind));
        if (name.empty()) continue;
        if (labelled) name = AsciiLower(textOf(s.Kind == skAudio ? kTextAudio : kTextVideo)) + ":" + name;
        if (!out.empty()) out += ' ';
        out += name;
    }
    return out;
}


} // namespace

std::string ChannelModeName(std::int32_t mode) {
    switch (mode) {
    case 0:
        return "Stereo";
    case 1:
        return "Joint Stereo";
    case 2:
        return "Dual Channel";
    case 3:
        return "Mono";
    case 4:
        return "Unknown mode";
    default:
        return {};
    }
}

// Only the filled slots are searched, so a slot past StreamCount is never found.
int FindFirstStream(const TMediaInfoRec& record, int kind) {
    for (int i = 0; i < FilledSlots(record); ++i)
        if (record.Streams[static_cast<std::size_t>(i)].Kind == kind) return i;
    return -1;
}

// Traced: 25 has 2 integer digits and no decimals, giving "25"; 29.97 gives "29.970";
// 1234567890123.5 has 13 digits, so only 2 decimals are printed and one '0' is appended. A value
// with 16 or more integer digits uses %G instead.
std::string NumberText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    const int decimals = value != std::trunc(value) ? 3 : 0;
    const int intDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    char buf[64];
    if (intDigits > 15) {
        std::snprintf(buf, sizeof buf, "%.15G", value);
        return buf;
    }
    // Digits past the fifteenth significant one are shown as zeros.
    const int kept = std::min(decimals, 15 - std::max(intDigits, 0));
    std::snprintf(buf, sizeof buf, "%.*f", kept, value);
    std::string text = buf;
    if (kept < decimals) text.append(static_cast<std::size_t>(decimals - kept), '0');
    return text;
}

// Labels in the process's interface language.
std::string ExpandInfoField(std::string_view fieldName, const TMediaInfoRec& record, bool valuesOnly) {
    return ExpandInfoField(fieldName, record, valuesOnly, ProcessLangText);
}

std::string ExpandInfoField(std::string_view fieldName, const TMediaInfoRec& record, bool valuesOnly,
                            const TTextOf& textOf) {
    // An unknown name gives empty text even when labelled.
    const int index = FieldIndex(fieldName);
    if (index < 0) return {};
    const bool labelled = !valuesOnly;
    auto withLabel = [&](const std::string& value) {
        return labelled ? textOf(kMaskFieldTextBase + index) + ": " + value : value;
    };
    // Audio fields read the first audio stream and video fields the first video stream; either may
    // be missing, and then its fields are empty.
    const int a = FindFirstStream(record, skAudio);
    const int v = FindFirstStream(record, skVideo);
    const TStreamInfo* audio = a >= 0 ? &record.Streams[static_cast<std::size_t>(a)] : nullptr;
    const TStreamInfo* video = v >= 0 ? &record.Streams[static_cast<std::size_t>(v)] : nullptr;

    switch (index) {
    case mfFileName:
        // The file name never gets a label.
        return std::string(NamePart(record.FileName));
    case mfDuration:
        // At least one filled slot is needed, since DurationText reads slot 0.
        return FilledSlots(record) > 0 ? withLabel(DurationText(record)) : std::string();
    case mfStreams:
        // StreamCount is shown as stored, unclamped.
        return withLabel(std::to_string(record.StreamCount));
    case mfAllCompressors:
        // AllCompressors labels each part itself instead of going through withLabel.
        return AllCompressors(record, labelled, textOf);
    case mfChannels:
        return audio ? withLabel(std::to_string(audio->Channels)) : std::string();
    case mfSampleRate:
        return audio ? withLabel(std::to_string(audio->SampleRate) + " kHz") : std::string();
    case mfBitRate: {
        if (!audio) return {};
        std::string text;
        // Outside MP3 files the text starts empty, so the result is only " (CBR)" or " (VBR)" with
        // no label, or empty. An MP3 with 192 and flag 1 gives "label: 192 kBps (VBR)".
        if (IsMp3Name(record.FileName)) text = withLabel(std::to_string(audio->BitRate) + " kBps");
        // The flag is 0 or 1; anything else, NaN included, names neither.
        const std::int64_t mode = std::isnan(audio->VBitRate) ? -1 : RoundHalfEven(audio->VBitRate);
        if (mode == 0)
            text += " (CBR)";
        else if (mode == 1)
            text += " (VBR)";
        return text;
    }
    case mfChannelMode: {
        if (!audio) return {};
        // Mode 4 is returned unlabelled. Other numbers go through ChannelModeName, and a number it
        // does not know gives an empty field.
        if (audio->BitCount == 4) return "Unknown mode";
        const std::string mode = ChannelModeName(audio->BitCount);
        return mode.empty() ? mode : withLabel(mode);
    }
    case mfBitCount:
        return audio ? withLabel(std::to_string(audio->BitCount) + " bit") : std::string();
    case mfVideoCompressor:
        return video ? withLabel(DisplayableCodecText(CompressionName(video->Compression, skVideo)))
                     : std::string();
    case mfFourCC:
        // The FourCC is the Compression bits read as unsigned.
        return video ? withLabel(
                           DisplayableCodecText(FourCCText(static_cast<std::uint32_t>(video->Compression))))
                     : std::string();
    case mfResolution:
        return video ? withLabel(std::to_string(video->Width) + "x" + std::to_string(video->Height))
                     : std::string();
    case mfFPS:
        return video ? withLabel(NumberText(video->FrameRate)) : std::string();
    case mfVideoBitRate:
        // For a video stream VBitRate holds its kbit/s.
        return video ? withLabel(NumberText(video->VBitRate)) : std::string();
    case mfKeyFrames:
        return video ? withLabel(std::to_string(video->KeyFrames)) : std::string();
    default: {
        // This covers artist through software: index minus mfArtist picks the slot, so genre (22 -
        // 15 = 7) reads kTagFields[7], Genre.
        const std::string& tag = record.*kTagFields[static_cast<std::size_t>(index - mfArtist)];
        return tag.empty() ? std::string() : withLabel(tag);
    }
    }
}

std::string ExpandInfoMask(std::string_view mask, const TMediaInfoRec& record, bool valuesOnly) {
    return ExpandInfoMask(mask, record, valuesOnly, ProcessLangText);
}

std::string ExpandInfoMask(std::string_view mask, const TMediaInfoRec& record, bool valuesOnly,
                           const TTextOf& textOf) {
    std::string out;
    // A mask of zero or one character gives empty text, even a single plain letter.
    if (mask.size() <= 1) return out;
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        if (c == '[') {
            // The character right after "[" always belongs to the name, even a "]".
            const std::size_t start = i + 1;
            // The search for "]" starts one past the name's first character, so "[]x]" names "]x".
            // With no closing bracket the name runs to the end of the mask, and a "[" in the last
            // position gives an empty name.
            const std::size_t close =
                start < mask.size() ? mask.find(']', start + 1) : std::string_view::npos;
            const std::size_t end = close == std::string_view::npos ? mask.size() : close;
            const std::string field = ExpandInfoField(
                mask.substr(std::min(start, end), end - std::min(start, end)), record, valuesOnly, textOf);
            // The space goes in before a field even when the field expands to nothing, and only
            // once two or more characters are already out; "a[x]" gets none.
            if (out.size() >= 2 && out.back() != ' ' && out.back() != '\r') out += ' ';
            out += field;
            // This skips the "]", or steps past the end when none was found.
            i = end + 1;
        } else {
            // "|" becomes a lone carriage return.
            out += c == '|' ? '\r' : c;
            ++i;
        }
    }
    return out;
}

std::string StreamSummaryText(const TStreamInfo& stream) {
    return StreamSummaryText(stream, ProcessLangText);
}

std::string StreamSummaryText(const TStreamInfo& stream, const TTextOf& textOf) {
    // Every kind gets a label, picture (5) among them, but only audio and video add figures.
    std::string text = textOf(kTextKindBase + stream.Kind);
    if (stream.Kind == skAudio) {
        text += ": " + WaveFormatName(stream.Compression) + "  " + std::to_string(stream.SampleRate) +
                " kHz" + "  " + std::to_string(stream.BitRate) + " kBps";
    } else if (stream.Kind == skVideo) {
        text += ": " + DisplayableCodecText(FourCCName(static_cast<std::uint32_t>(stream.Compression))) +
                "  " + std::to_string(stream.Width) + "x" + std::to_string(stream.Height);
    }
    // Every part ends in ";  ", the last one too.
    return text + ";  ";
}

std::string InfoSummaryText(const TMediaInfoRec& record) {
    return InfoSummaryText(record, ProcessLangText);
}

std::string InfoSummaryText(const TMediaInfoRec& record, const TTextOf& textOf) {
    // Only StreamCount decides emptiness, and DurationText then reads slot 0.
    if (record.StreamCount <= 0) return {};
    std::string name = record.Title;
    // With an artist but no title this gives "Artist - ".
    if (!record.Artist.empty()) name = record.Artist + " - " + name;
    // A line built from tags gets two spaces here, one built from the file name gets five, and the
    // next step adds five more.
    std::string line = !name.empty() ? name + "  " : std::string(NamePart(record.FileName)) + "     ";
    line += "     " + textOf(kTextLength) + " " + DurationText(record);
    line += "     " + std::to_string(record.StreamCount) + " " +
            textOf(record.StreamCount < 2 ? kTextStream : kTextStreams) + " ";
    for (int i = 0; i < FilledSlots(record); ++i)
        line += StreamSummaryText(record.Streams[static_cast<std::size_t>(i)], textOf);
    return line;
}

} // namespace qv
