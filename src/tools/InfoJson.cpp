#include "tools/InfoJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/TextCodec.h"

namespace qv {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 110xxxxx two, 1110xxxx three, 11110xxx four. A continuation
    // byte (10xxxxxx) or 0xF8 and above gives 0. For example, 0xE2 >> 4 is 14, so the length is 3,
    // and IsValidUtf8 then judges those three bytes.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    return IsValidUtf8(s.substr(i, n)) ? n : 0;
}

void Str(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t n = Utf8Length(s, i);
            if (n == 0) {
                char b[8];
                std::snprintf(b, sizeof b, "\\udc%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += b;
            } else {
                out.append(s.substr(i, n));
                i += n - 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += b;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void Num(std::string& out, double v) {
    // NaN and the infinities have no JSON form, so they are written as null.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char b[32];
    // to_chars without a format writes the shortest text that reads back as the same double, so
    // 0.1 stays 0.1.
    auto r = std::to_chars(b, b + sizeof b, v);
    out.append(b, r.ptr);
}

void Num(std::string& out, std::int64_t v) {
    out += std::to_string(v);
}

template <typename T> void Member(std::string& out, const char* name, const T& value, bool first = false) {
    if (!first) out += ',';
    out += '"';
    out += name;
    out += "\":";
    // Only std::string goes through Str. Floating-point values go through the double overload, and
    // everything else is cast to int64.
    if constexpr (std::is_same_v<T, std::string>)
        Str(out, value);
    else if constexpr (std::is_floating_point_v<T>)
        Num(out, static_cast<double>(value));
    else
        Num(out, static_cast<std::int64_t>(value));
}

} // namespace

std::string MediaInfoJson(const std::string& file, bool ok, const TMediaInfoRec& r, std::uint64_t size,
                          std::string_view error) {
    std::string out = "{";
    Member(out, "file", file, true);
    out += ",\"ok\":";
    out += ok ? "true" : "false";
    // The error key is absent, not empty, when there is no error.
    if (!error.empty()) Member(out, "error", std::string(error));
    // The full 64-bit size is written, not the record's 32-bit copy.
    out += ",\"size\":" + std::to_string(size);
    out += ",\"streams\":[";
    // A negative StreamCount gives an empty array, and a count above kMaxStreams is capped at it.
    const int count = r.StreamCount < 0 ? 0 : std::min<int>(r.StreamCount, static_cast<int>(kMaxStreams));
    for (int i = 0; i < count; ++i) {
        const TStreamInfo& s = r.Streams[static_cast<std::size_t>(i)];
        if (i) out += ',';
        out += '{';
        Member(out, "kind", s.Kind, true);
        Member(out, "type_text", s.TypeText);
        Member(out, "duration", s.Duration);
        Member(out, "compression", s.Compression);
        Member(out, "sample_rate", s.SampleRate);
        Member(out, "frame_rate", s.FrameRate);
        Member(out, "bit_rate", s.BitRate);
        Member(out, "vbit_rate", s.VBitRate);
        Member(out, "channels", s.Channels);
        Member(out, "bit_count", s.BitCount);
        Member(out, "width", s.Width);
        Member(out, "height", s.Height);
        Member(out, "key_frames", s.KeyFrames);
        out += '}';
    }
    out += "],\"tags\":{";
    Member(out, "artist", r.Artist, true);
    Member(out, "comment", r.Comment);
    Member(out, "copyright", r.Copyright);
    Member(out, "title", r.Title);
    Member(out, "product", r.Product);
    Member(out, "source", r.Source);
    Member(out, "subject", r.Subject);
    Member(out, "display_name", r.DisplayName);
    Member(out, "genre", r.Genre);
    Member(out, "language", r.Language);
    Member(out, "software", r.Software);
    out += "}}";
    return out;
}

} // namespace qv
