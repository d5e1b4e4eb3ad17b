// The command channel's frame decoder on arbitrary bytes (what any process of the user may send
// to a player): it never crashes, never reads past the bytes, never takes more than a frame's
// worth, and a frame it accepts encodes back to the same bytes.
#include <cstdint>
#include <cstring>

#include "platform/CommandFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::TDecodeResult r = qv::DecodeFrame(qv::ByteView(data, size));
    switch (r.status) {
    case qv::TDecodeStatus::Complete: {
        if (r.size > size || r.size > qv::kFrameHeaderSize + qv::kFrameMaxPayload) __builtin_trap();
        std::vector<std::uint8_t> again = qv::EncodeFrame(r.frame);
        if (again.size() != r.size || std::memcmp(again.data(), data, r.size) != 0) __builtin_trap();
        break;
    }
    case qv::TDecodeStatus::NeedMore:
        if (r.size <= size || r.size > qv::kFrameHeaderSize + qv::kFrameMaxPayload) __builtin_trap();
        break;
    case qv::TDecodeStatus::Malformed:
        break;
    }
    return 0;
}
