/*
 * Converts text between Latin-1, UTF-8 and UTF-16, and holds small ASCII-only helpers. DecodeUtf8
 * is the one validator used by IsValidUtf8 and Utf8ToUtf16LE, so both agree on what is valid. The
 * converters never reject input; bad units or bytes become U+FFFD. Case folding and comparison
 * touch only A-Z and a-z, so other bytes, UTF-8 included, pass unchanged.
 */
#include "platform/TextCodec.h"

namespace qv {
namespace {

// Writes 1 to 4 bytes by range; for example, 0xE9 gives 0xC3 0xA9 (0xC0|3, 0x80|0x29). Callers
// here pass no value above 0x10FFFF and no surrogate.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s[i]; returns its length (0 when invalid) and the code point.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n;
    std::uint32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, so bytes past s.size() are never read.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below the 0x80 minimum), values past U+10FFFF,
    // and surrogate halves.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

} // namespace

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1)
        AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Utf16ToUtf8(ByteView bytes, bool bigEndian, bool stopAtNul) {
    std::string out;
    // An odd trailing byte is dropped.
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t k) { return bigEndian ? bytes.be16(2 * k) : bytes.le16(2 * k); };
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t u = unit(k);
        if (u == 0 && stopAtNul) break;
        // A high surrogate joins the next unit only if that unit is a low surrogate; for example,
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A lone half becomes U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            std::uint32_t lo = unit(k + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++k;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    return out;
}

std::string Utf16BomToUtf8(ByteView bytes, bool bigEndianWithoutBom, bool stopAtNul) {
    if (bytes.has(0, 2)) {
        // FF FE selects little-endian and FE FF big-endian; the mark itself is skipped.
        if (bytes.u8(0) == 0xFF && bytes.u8(1) == 0xFE) return Utf16ToUtf8(bytes.sub(2), false, stopAtNul);
        if (bytes.u8(0) == 0xFE && bytes.u8(1) == 0xFF) return Utf16ToUtf8(bytes.sub(2), true, stopAtNul);
    }
    return Utf16ToUtf8(bytes, bigEndianWithoutBom, stopAtNul);
}

std::vector<std::uint8_t> Utf8ToUtf16LE(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size() * 2);
    auto put = [&](std::uint32_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp;
        std::size_t n = DecodeUtf8(utf8, i, cp);
        // Decoding resumes at the very next byte, so a truncated E2 82 yields two replacements.
        if (n == 0) {
            cp = kReplacement;
            n = 1;
        }
        // For example, U+1F600 minus 0x10000 is 0xF600, which gives D83D then DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp);
        }
        i += n;
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp;
        std::size_t n = DecodeUtf8(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8OrLatin1(std::string_view s) {
    return IsValidUtf8(s) ? std::string(s) : Latin1ToUtf8(s);
}

// Returns a length of at most maxBytes that splits no sequence. For "aé" (61 C3 A9) with maxBytes
// 2, s[2] is the continuation A9, so n falls to 1.
std::size_t Utf8CutLength(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s.size();
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the lead byte of the sequence that would be split; a
    // sequence has at most three of them, so a longer run is not UTF-8 and is cut where it is.
    for (int back = 0; back < 3 && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80; ++back)
        --n;
    if ((static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) return maxBytes;
    return n;
}

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

bool AsciiIEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// Tries every start position; an empty needle matches at 0.
std::size_t AsciiIFind(std::string_view hay, std::string_view needle) {
    if (needle.size() > hay.size()) return std::string_view::npos;
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (AsciiIEquals(hay.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
    // Only space, tab, CR and LF count; other control characters are kept.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace qv
