/*
 * Makes a record's texts printable on a terminal. EscapeForTerminal walks the text one UTF-8
 * sequence at a time and keeps the printable ones. It rewrites backslash, line breaks, tabs and
 * other controls as backslash escapes, and each invalid byte as \xHH. EscapedRecord applies this
 * to a copy of the record, covering each of its twelve text fields and every stream's type text,
 * and leaves the numbers untouched.
 */
#include "tools/InfoText.h"

#include <cstdio>

namespace qv {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length, and each following byte must then be a
    // continuation byte (10xxxxxx).
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const unsigned char d = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
    // Over-long forms, surrogates and values past U+10FFFF.
    if ((n == 2 && c < 0xC2) || (n == 3 && c == 0xE0 && d < 0xA0) || (n == 3 && c == 0xED && d >= 0xA0) ||
        (n == 4 && c == 0xF0 && d < 0x90) || (n == 4 && (c > 0xF4 || (c == 0xF4 && d >= 0x90))))
        return 0;
    return n;
}

void Hex(std::string& out, unsigned char c) {
    char b[5];
    std::snprintf(b, sizeof b, "\\x%02X", c);
    out += b;
}

} // namespace

std::string EscapeForTerminal(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = Utf8Length(s, i);
        // Only the one bad byte is escaped; the byte after it is tried afresh as the start of a
        // sequence.
        if (n == 0) {
            Hex(out, c);
            ++i;
            continue;
        }
        if (n == 1) {
            switch (c) {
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
                // C0 controls and DEL become \xHH, so 0x1B gives \x1B.
                if (c < 0x20 || c == 0x7F)
                    Hex(out, c);
                else
                    out += static_cast<char>(c);
            }
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            // U+0080..U+009F: the C1 controls (CSI, OSC ...) that some terminals obey.
            Hex(out, c);
            Hex(out, static_cast<unsigned char>(s[i + 1]));
        } else {
            out.append(s.substr(i, n));
        }
        // Moves past the whole sequence, so its continuation bytes are never read as starts.
        i += n;
    }
    return out;
}

TMediaInfoRec EscapedRecord(const TMediaInfoRec& rec) {
    TMediaInfoRec r = rec;
    for (std::string* t : {&r.FileName, &r.Artist, &r.Comment, &r.Copyright, &r.Title, &r.Product, &r.Source,
                           &r.Subject, &r.DisplayName, &r.Genre, &r.Language, &r.Software})
        *t = EscapeForTerminal(*t);
    for (TStreamInfo& s : r.Streams)
        s.TypeText = EscapeForTerminal(s.TypeText);
    return r;
}

} // namespace qv
