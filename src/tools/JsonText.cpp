#include "tools/JsonText.h"

#include <cstdio>

#include "platform/TextCodec.h"

namespace qv {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 110xxxxx 2, 1110xxxx 3, 11110xxx 4; continuation bytes and
    // other leads give 0. 0xC3 gives 2.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    return IsValidUtf8(s.substr(i, n)) ? n : 0;
}

} // namespace

void AppendJsonString(std::string& out, std::string_view s) {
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
                // Skips the rest of the sequence; the loop's increment adds the last step.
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

} // namespace qv
