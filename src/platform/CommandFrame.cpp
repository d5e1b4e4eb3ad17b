/*
 * Encodes and decodes the command channel's request frame and its four-byte reply. EncodeFrame
 * writes the magic, the three int32 fields and the payload length little-endian, followed by the
 * payload. DecodeFrame checks the same layout step by step, so a reader can pass it a growing
 * buffer each time bytes arrive and learn whether to read more, drop the connection, or take a
 * complete frame.
 */
#include "platform/CommandFrame.h"

#include <cstring>

namespace qv {
namespace {
constexpr char kMagic[4] = {'Q', 'V', 'C', '1'};

TDecodeResult Malformed(const char* why) {
    TDecodeResult r;
    r.status = TDecodeStatus::Malformed;
    r.error = why;
    return r;
}
} // namespace

std::vector<std::uint8_t> EncodeFrame(const TCommandFrame& f) {
    if (f.payload.size() > kFrameMaxPayload) return {};
    std::vector<std::uint8_t> out;
    out.reserve(kFrameHeaderSize + f.payload.size());
    AppendBytes(out, std::string_view(kMagic, 4));
    AppendLE32(out, static_cast<std::uint32_t>(f.type));
    AppendLE32(out, static_cast<std::uint32_t>(f.code));
    AppendLE32(out, static_cast<std::uint32_t>(f.param));
    AppendLE32(out, static_cast<std::uint32_t>(f.payload.size()));
    AppendBytes(out, f.payload);
    return out;
}

TDecodeResult DecodeFrame(ByteView b) {
    std::size_t magicSeen = b.size() < 4 ? b.size() : 4;
    // Only the bytes already received are compared, so a wrong first byte is Malformed at once;
    // with 2 bytes in, 2 are compared.
    if (magicSeen > 0 && std::memcmp(b.data(), kMagic, magicSeen) != 0) return Malformed("not a request of the player (bad magic)");
    if (b.size() >= 8) {
        std::uint32_t type = b.le32(4);
        if (type < 1 || type > 3) return Malformed("unknown request type");
    }
    // Until all 20 header bytes are in, the total size is not known yet, so NeedMore asks for the
    // header size.
    if (b.size() < kFrameHeaderSize) return {TDecodeStatus::NeedMore, kFrameHeaderSize, {}, ""};
    std::uint32_t length = b.le32(16);
    if (length > kFrameMaxPayload) return Malformed("payload longer than 4096 bytes");
    std::size_t total = kFrameHeaderSize + length;
    ByteView payload = b.sub(kFrameHeaderSize, length);
    // This check runs before the completeness check, so a NUL that has already arrived is
    // Malformed without waiting for the rest of the payload.
    if (!payload.empty() && std::memchr(payload.data(), 0, payload.size()) != nullptr) return Malformed("NUL inside the file name");
    if (b.size() < total) return {TDecodeStatus::NeedMore, total, {}, ""};
    TDecodeResult r;
    r.status = TDecodeStatus::Complete;
    r.size = total;
    r.frame.type = static_cast<TFrameType>(b.le32(4));
    r.frame.code = b.les32(8);
    r.frame.param = b.les32(12);
    r.frame.payload.assign(reinterpret_cast<const char*>(payload.data()), payload.size());
    return r;
}

std::vector<std::uint8_t> EncodeReply(std::int32_t result) {
    std::vector<std::uint8_t> out;
    AppendLE32(out, static_cast<std::uint32_t>(result));
    return out;
}

std::int32_t DecodeReply(ByteView bytes) {
    // A short reply reads as 0, the same as "not done".
    return bytes.size() < kReplySize ? 0 : bytes.les32(0);
}

} // namespace qv
