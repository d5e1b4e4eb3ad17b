/*
 * Checks the frame codec apart from any socket. Encoded frames decode back to the same frame,
 * every strict prefix reports NeedMore, and a trailing byte is left out of the consumed size.
 * Oversize payloads are not encoded, and malformed headers are refused as soon as the offending
 * bytes are present. Replies have their own encoding, and a truncated reply decodes to 0.
 */
#include <gtest/gtest.h>

#include "platform/CommandFrame.h"

namespace qv {
namespace {

// Builds a header of magic followed by type, code 500, param 0 and payload length as LE32 words;
// the length need not match any bytes that follow.
std::vector<std::uint8_t> Header(const char* magic, std::uint32_t type, std::uint32_t length) {
    std::vector<std::uint8_t> b;
    AppendBytes(b, std::string_view(magic, 4));
    AppendLE32(b, type);
    AppendLE32(b, 500);
    AppendLE32(b, 0);
    AppendLE32(b, length);
    return b;
}

// Truncates to the first n bytes, to present a header cut short.
std::vector<std::uint8_t> First(std::size_t n, std::vector<std::uint8_t> bytes) {
    bytes.resize(n);
    return bytes;
}

TEST(CommandFrame, FramesSurviveTheRoundTripAndEveryPrefixAsksForMore) {
    // Covers the extremes of param (INT32_MIN is written as -2147483647 - 1, since 2147483648 does
    // not fit an int) and a payload of exactly kFrameMaxPayload bytes.
    TCommandFrame cases[] = {
        {TFrameType::Command, 500, 0, "/home/u/M\xC3\xBAsica/a b.mp3"},
        {TFrameType::Command, 400, -2147483647 - 1, ""},
        {TFrameType::ListerOp, 3, 2147483647, ""},
        {TFrameType::Probe, 0, 0, ""},
        {TFrameType::Command, 502, 0, std::string(kFrameMaxPayload, 'x')},
    };
    for (const TCommandFrame& f : cases) {
        std::vector<std::uint8_t> bytes = EncodeFrame(f);
        ASSERT_EQ(bytes.size(), kFrameHeaderSize + f.payload.size());
        // Every prefix, the empty one included, must ask for more, so a frame split across reads
        // is never taken as complete early.
        for (std::size_t n = 0; n < bytes.size(); ++n)
            ASSERT_EQ(DecodeFrame(ByteView(bytes.data(), n)).status, TDecodeStatus::NeedMore) << n;
        bytes.push_back('!'); // a byte after the frame is not part of it
        TDecodeResult r = DecodeFrame(ByteView(bytes));
        ASSERT_EQ(r.status, TDecodeStatus::Complete);
        EXPECT_EQ(r.size, bytes.size() - 1);
        EXPECT_EQ(r.frame, f);
    }
    // One byte over the maximum payload makes EncodeFrame return no bytes at all.
    EXPECT_TRUE(EncodeFrame({TFrameType::Command, 500, 0, std::string(kFrameMaxPayload + 1, 'x')}).empty());
    EXPECT_EQ(DecodeReply(ByteView(EncodeReply(-5))), -5);
    // Three of the reply's bytes are not a reply; they decode to 0, the same as no answer.
    EXPECT_EQ(DecodeReply(ByteView(EncodeReply(1)).sub(0, 3)), 0);
}

TEST(CommandFrame, MalformedFramesAreRefusedAsSoonAsTheBytesShowIt) {
    // The header declares 3 bytes and the payload holds a NUL in the middle.
    std::vector<std::uint8_t> nulInName = Header("QVC1", 1, 3);
    AppendBytes(nulInName, std::string_view("a\0b", 3));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"bad magic, first byte", {'X'}},
        {"bad magic, old version", {'Q', 'V', 'C', '0'}},
        {"type 0", Header("QVC1", 0, 0)},
        {"type 4, seen before the rest of the header", First(8, Header("QVC1", 4, 0))},
        {"length 4097", Header("QVC1", 1, 4097)},
        {"length 2^31", Header("QVC1", 1, 0x80000000u)},
        {"length 2^32-1", Header("QVC1", 1, 0xFFFFFFFFu)},
        {"NUL inside the name", nulInName},
    };
    for (const Case& c : cases) {
        TDecodeResult r = DecodeFrame(ByteView(c.bytes));
        EXPECT_EQ(r.status, TDecodeStatus::Malformed) << c.what;
        // Every refusal must carry an error text that is not empty.
        EXPECT_STRNE(r.error, "") << c.what;
    }
}

} // namespace
} // namespace qv
