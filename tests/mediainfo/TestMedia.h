// Helpers of the information tests: the folder of encoder-made fixtures, temporary files, and
// builders of hand-made MPEG frames and tags.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "TestSupport.h"
#include "platform/FileSys.h"

namespace qvtest {

using Bytes = std::vector<std::uint8_t>;

inline std::string Fixture(const std::string& name) {
    return std::string(QV_MEDIAINFO_FIXTURES) + "/" + name;
}

using qv::test::TempDir;

inline void Append(Bytes& b, std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
}
inline void Append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}
inline void AppendBE32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<std::uint8_t>(v >> s));
}
inline void AppendSynchsafe(Bytes& b, std::uint32_t v) {
    for (int s = 21; s >= 0; s -= 7)
        b.push_back(static_cast<std::uint8_t>((v >> s) & 0x7F));
}

// `count` frames of `length` bytes each with the given 4-byte header and a zero payload.
inline Bytes MpegFrames(std::uint32_t header, int length, int count) {
    Bytes b;
    for (int i = 0; i < count; ++i) {
        AppendBE32(b, header);
        b.resize(b.size() + static_cast<std::size_t>(length) - 4, 0);
    }
    return b;
}
// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, joint stereo, original: 417-byte frames.
inline constexpr std::uint32_t kMp3Header = 0xFFFB9044;
inline constexpr int kMp3FrameLength = 417;

// An ID3v2 tag (header and the given frame bytes) of the given version.
inline Bytes ID3v2Tag(int version, const Bytes& frames, std::size_t padding = 0) {
    Bytes b;
    Append(b, "ID3");
    b.push_back(static_cast<std::uint8_t>(version));
    b.push_back(0);
    b.push_back(0);
    AppendSynchsafe(b, static_cast<std::uint32_t>(frames.size() + padding));
    Append(b, frames);
    b.resize(b.size() + padding, 0);
    return b;
}

// One 2.3/2.4 frame; `synchsafe` writes the size as 2.4 asks.
inline Bytes FrameBytes(std::string_view id, const Bytes& data, bool synchsafe) {
    Bytes b;
    Append(b, id);
    if (synchsafe)
        AppendSynchsafe(b, static_cast<std::uint32_t>(data.size()));
    else
        AppendBE32(b, static_cast<std::uint32_t>(data.size()));
    b.push_back(0);
    b.push_back(0);
    Append(b, data);
    return b;
}
inline Bytes TextData(std::uint8_t encoding, const Bytes& text) {
    Bytes b{encoding};
    Append(b, text);
    return b;
}
inline Bytes operator+(Bytes a, const Bytes& b) {
    Append(a, b);
    return a;
}
inline Bytes Str(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

} // namespace qvtest
