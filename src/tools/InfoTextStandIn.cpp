/*
 * Builds the one-line summary of a media information record and expands information masks whose
 * bracketed field names are looked up in that record. FieldValue turns a field name into text,
 * reading the first audio and first video stream that First finds among at most four streams.
 * CodecText and Num format codecs and numbers for both the summary and the masks. ExpandInfoMask
 * walks the mask once, replacing each bracketed name with its value and each '|' with '\r'.
 */
#include "tools/InfoTextStandIn.h"

#include <cmath>
#include <cstdio>

#include "engine/MediaKinds.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv::standin {
namespace {

// Returns the first stream of the given kind, or null; the cap of 4 keeps the reads inside the
// first four Streams even when StreamCount is larger.
const TStreamInfo* First(const TMediaInfoRec& r, int kind) {
    for (int i = 0; i < r.StreamCount && i < 4; ++i)
        if (r.Streams[static_cast<std::size_t>(i)].Kind == kind)
            return &r.Streams[static_cast<std::size_t>(i)];
    return nullptr;
}

std::string Duration(const TMediaInfoRec& r) {
    // The length comes from stream 0 alone, converted from seconds to rounded milliseconds: 2.5004
    // gives 2500.
    const auto ms = static_cast<std::int64_t>(std::nearbyint(r.Streams[0].Duration * 1000));
    return FormatTimeText(ms, ms, false, true);
}

std::string Num(double v) {
    char b[64];
    // Whole numbers print without decimals, others with three: 25.0 gives "25", 29.97 gives
    // "29.970".
    std::snprintf(b, sizeof b, v == std::floor(v) ? "%.0f" : "%.3f", v);
    return b;
}

// Audio gives "wave " and the decimal Compression; video gives the four bytes of Compression as
// characters, lowest byte first, so 0x44434241 gives "ABCD"; other kinds give an empty text.
std::string CodecText(const TStreamInfo& s) {
    if (s.Kind == skAudio) return "wave " + std::to_string(s.Compression);
    if (s.Kind == skVideo) {
        std::string f;
        for (int k = 0; k < 4; ++k)
            f += static_cast<char>((static_cast<std::uint32_t>(s.Compression) >> (8 * k)) & 0xFF);
        return f;
    }
    return {};
}

std::string FieldValue(std::string_view name, const TMediaInfoRec& r) {
    // Names match case-insensitively and unknown names give an empty text; a or v is null when no
    // stream of that kind is among the first four, and every field of that kind is empty then.
    const std::string n = AsciiLower(name);
    const TStreamInfo* a = First(r, skAudio);
    const TStreamInfo* v = First(r, skVideo);
    if (n == "filename") return std::string(NamePart(r.FileName));
    if (n == "duration") return Duration(r);
    if (n == "streams") return std::to_string(r.StreamCount);
    if (n == "channels") return a ? std::to_string(a->Channels) : "";
    if (n == "all compressors") {
        std::string out;
        // Only streams with Compression above 0 and a non-empty codec text are joined, one space
        // apart.
        for (int i = 0; i < r.StreamCount && i < 4; ++i) {
            const std::string c = r.Streams[static_cast<std::size_t>(i)].Compression > 0
                                      ? CodecText(r.Streams[static_cast<std::size_t>(i)])
                                      : "";
            if (!c.empty()) out += (out.empty() ? "" : " ") + c;
        }
        return out;
    }
    if (n == "samplerate") return a ? std::to_string(a->SampleRate) + " kHz" : "";
    if (n == "bitrate")
        return a ? std::to_string(a->BitRate) + " kBps" + (a->VBitRate == 1 ? " (VBR)" : " (CBR)") : "";
    if (n == "channel mode") {
        static const char* modes[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono", "Unknown mode"};
        // BitCount indexes the mode names here; values outside 0..4 give an empty text.
        return a && a->BitCount >= 0 && a->BitCount <= 4 ? modes[a->BitCount] : "";
    }
    if (n == "bit count") return a ? std::to_string(a->BitCount) + " bit" : "";
    if (n == "video compressor" || n == "fourcc") return v ? CodecText(*v) : "";
    if (n == "resolution") return v ? std::to_string(v->Width) + "x" + std::to_string(v->Height) : "";
    if (n == "fps") return v ? Num(v->FrameRate) : "";
    if (n == "videobitrate") return v ? Num(v->VBitRate) : "";
    if (n == "key frames") return v ? std::to_string(v->KeyFrames) : "";
    // Tag fields are found through pointers to the record's string members and returned unchanged.
    const struct {
        const char* name;
        const std::string TMediaInfoRec::*slot;
    } tags[] = {{"artist", &TMediaInfoRec::Artist},       {"comment", &TMediaInfoRec::Comment},
                {"copyright", &TMediaInfoRec::Copyright}, {"title", &TMediaInfoRec::Title},
                {"product", &TMediaInfoRec::Product},     {"source", &TMediaInfoRec::Source},
                {"subject", &TMediaInfoRec::Subject},     {"genre", &TMediaInfoRec::Genre},
                {"language", &TMediaInfoRec::Language},   {"software", &TMediaInfoRec::Software}};
    for (const auto& t : tags)
        if (n == t.name) return r.*t.slot;
    return {};
}

} // namespace

// A record without streams gives an empty line. The name is the title, with "Artist - " before it
// when an artist is set: artist "A" and no title give "A - ".
std::string InfoSummaryText(const TMediaInfoRec& r) {
    if (r.StreamCount == 0) return {};
    std::string name = r.Title;
    if (!r.Artist.empty()) name = r.Artist + " - " + name;
    // With neither tag, the file name part of the path followed by five spaces is used; otherwise
    // the name followed by two.
    std::string line = name.empty() ? std::string(NamePart(r.FileName)) + "     " : name + "  ";
    line += "     Length " + Duration(r);
    line += "     " + std::to_string(r.StreamCount) + (r.StreamCount < 2 ? " Stream " : " Streams ");
    static const char* kinds[] = {"Unknown", "Audio", "Video", "MIDI", "", "Picture"};
    for (int i = 0; i < r.StreamCount && i < 4; ++i) {
        const TStreamInfo& s = r.Streams[static_cast<std::size_t>(i)];
        // Kinds above 5 print "Unknown", and kind 4 prints nothing before its separator.
        line += s.Kind <= 5 ? kinds[s.Kind] : "Unknown";
        if (s.Kind == skAudio)
            line += ": " + CodecText(s) + "  " + std::to_string(s.SampleRate) + " kHz  " +
                    std::to_string(s.BitRate) + " kBps";
        else if (s.Kind == skVideo)
            line += ": " + CodecText(s) + "  " + std::to_string(s.Width) + "x" + std::to_string(s.Height);
        line += ";  ";
    }
    return line;
}

std::string ExpandInfoMask(std::string_view mask, const TMediaInfoRec& r, bool valuesOnly) {
    std::string out;
    // Masks shorter than two characters expand to nothing.
    if (mask.size() < 2) return out;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '[') {
            // The search starts two past '[', so a ']' right after it becomes part of the name;
            // without any ']' the name runs to the mask's end: "[fps" reads the field "fps".
            std::size_t end = mask.find(']', i + 2);
            if (end == std::string_view::npos) end = mask.size();
            const std::string_view name = mask.substr(i + 1, end - i - 1);
            std::string value = FieldValue(name, r);
            // The label is the name as written in the mask, so "[FPS]" gives "FPS: 25"; file names
            // and empty values get no label.
            if (!valuesOnly && !value.empty() && AsciiLower(name) != "filename")
                value = std::string(name) + ": " + value;
            // A space goes before each value unless the output is shorter than two characters or
            // already ends in a space or '\r'; an empty value can still add that space.
            if (out.size() >= 2 && out.back() != ' ' && out.back() != '\r') out += ' ';
            out += value;
            // Jumps to the closing bracket; the loop's increment then steps past it.
            i = end;
        } else if (mask[i] == '|') {
            // '|' is the mask's line break, written as '\r' for the caller to translate.
            out += '\r';
        } else {
            out += mask[i];
        }
    }
    return out;
}

} // namespace qv::standin
