/*
 * Checks the text helpers: UTF-16 decoding with or without a byte order mark, UTF-8 round trips,
 * cutting UTF-8 without splitting a character, Latin-1 fallback, ASCII-only case handling, and the
 * bounds-checked reads of ByteView.
 */
#include <gtest/gtest.h>

#include "platform/Bytes.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

// Turns int literals into a byte vector, so each case can be written as a list of numbers.
std::vector<std::uint8_t> B(std::initializer_list<int> v) {
    std::vector<std::uint8_t> out;
    for (int x : v)
        out.push_back(static_cast<std::uint8_t>(x));
    return out;
}

// Without a mark the bytes are read as little-endian. A high surrogate without a low one yields
// the three-byte sequence shown and decoding continues. A NUL unit ends the text, and a trailing
// odd byte is dropped.
TEST(TextCodec, Utf16DecodesBothByteOrdersSurrogatesAndEveryLowByte) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {B({0xFF, 0xFE, 'A', 0, 0xFF, 0x00, 0xFF, 0x01}), "A\xC3\xBF\xC7\xBF"}, // U+00FF and U+01FF survive
        {B({0xFE, 0xFF, 0, 'A', 0x00, 0xE9}), "A\xC3\xA9"},                     // big-endian mark
        {B({0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80"},                      // surrogate pair, no mark
        {B({0x00, 0xD8, 'A', 0}), "\xEF\xBF\xBD"
                                  "A"},   // lone surrogate
        {B({'A', 0, 0, 0, 'B', 0}), "A"}, // stops at NUL
        {B({'A', 0, 'B'}), "A"},          // odd byte ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16BomToUtf8(ByteView(c.bytes)), c.expected);
}

TEST(TextCodec, Utf8RoundTripsThroughUtf16) {
    const std::string text = "K\xC3\xB6nig \xE2\x82\xAC \xF0\x9F\x8E\xB5";
    auto wide = Utf8ToUtf16LE(text);
    EXPECT_EQ(Utf16ToUtf8(ByteView(wide), false), text);
}

// The cut returns the longest prefix up to max that ends on a character boundary. Max 6 falls
// inside the three-byte character starting at byte 4, so 4 is returned. A run made only of
// continuation bytes has no boundary, so the limit itself is returned.
TEST(TextCodec, CutsNeverSplitACharacter) {
    const std::string s = "ab\xC3\xA9\xE2\x82\xAC"; // a b é €  (1+1+2+3 bytes)
    struct Case {
        std::size_t max, expected;
    } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 4}, {7, 7}, {50, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(Utf8CutLength(s, c.max), c.expected) << c.max;
    // Not UTF-8: a long run of continuation bytes is cut where the limit says, not emptied.
    EXPECT_EQ(Utf8CutLength(std::string(10, '\x80'), 6), 6u);
}

TEST(TextCodec, Latin1IsConvertedAndValidUtf8IsKept) {
    EXPECT_EQ(Latin1ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8OrLatin1("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8OrLatin1("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
}

TEST(TextCodec, AsciiCaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(AsciiUpper("mp3-\xC3\xA9"), "MP3-\xC3\xA9");
    EXPECT_TRUE(AsciiIEquals("Interface", "INTERFACE"));
    EXPECT_EQ(AsciiIFind("%userprofile%\\x", "%USERPROFILE%"), 0u);
}

// Reads that would pass the end return 0: le32(2) would need bytes 2 to 5 of a 5-byte view.
// Offsets of SIZE_MAX must not wrap around the bounds check. synchsafe32 takes 7 bits from each
// byte, so 0x02 followed by 0x01 gives 2*128+1 = 257.
TEST(Bytes, ReadsOutsideTheViewGiveZero) {
    auto b = B({0x01, 0x02, 0x03, 0x04, 0x05});
    ByteView v(b);
    EXPECT_EQ(v.le32(0), 0x04030201u);
    EXPECT_EQ(v.be32(1), 0x02030405u);
    EXPECT_EQ(v.le32(2), 0u);
    EXPECT_EQ(v.le16(SIZE_MAX), 0u);
    EXPECT_FALSE(v.has(4, SIZE_MAX));
    EXPECT_EQ(v.sub(3).size(), 2u);
    EXPECT_EQ(v.sub(9).size(), 0u);
    auto s = B({0x00, 0x00, 0x02, 0x01});
    EXPECT_EQ(ByteView(s).synchsafe32(0), 257u);
}

} // namespace
} // namespace qv
