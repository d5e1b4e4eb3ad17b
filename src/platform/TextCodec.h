// Text encodings. Every text inside the player is UTF-8; texts that files store in another
// encoding (ISO-8859-1 tags, UTF-16 frames and INFO items) are converted here, by every reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.h"

namespace qv {

// ISO-8859-1 bytes to UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

// UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD. Stops at a NUL unit when
// stopAtNul is set.
std::string Utf16ToUtf8(ByteView bytes, bool bigEndian, bool stopAtNul = true);

// UTF-16 that may begin with a byte-order mark: the mark decides the byte order, otherwise
// `bigEndianWithoutBom` does.
std::string Utf16BomToUtf8(ByteView bytes, bool bigEndianWithoutBom = false, bool stopAtNul = true);

// UTF-8 to UTF-16 little-endian bytes (no byte-order mark, no terminator). Invalid sequences
// become U+FFFD.
std::vector<std::uint8_t> Utf8ToUtf16LE(std::string_view utf8);

bool IsValidUtf8(std::string_view s);

// Bytes that are valid UTF-8 are kept, anything else is read as ISO-8859-1.
std::string Utf8OrLatin1(std::string_view s);

// The longest prefix of s of at most maxBytes bytes that does not end inside a UTF-8 sequence.
std::size_t Utf8CutLength(std::string_view s, std::size_t maxBytes);
inline std::string_view Utf8Cut(std::string_view s, std::size_t maxBytes) {
    return s.substr(0, Utf8CutLength(s, maxBytes));
}

// ASCII-only letter case: comparisons of names, extensions and keys change a..z / A..Z only.
char AsciiUpper(char c);
char AsciiLower(char c);
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);
bool AsciiIEquals(std::string_view a, std::string_view b);
// Position of needle in hay ignoring ASCII case, or npos.
std::size_t AsciiIFind(std::string_view hay, std::string_view needle);

// Spaces and tabs (and CR/LF) removed at both ends.
std::string_view Trim(std::string_view s);

} // namespace qv
