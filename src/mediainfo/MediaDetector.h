// The media detector behind the information collector's fall-back: whatever the platform
// offers to describe a file that no reader of our own understands. The collector only needs
// five operations of it (open by name, stream count, select stream, the stream's media
// description, the stream's length); the engine hands in an implementation through the
// factory below, so this layer never depends on the media framework.
//
// Contract for implementations:
// - Open is called once per detector object, before any other operation; a detector object
//   serves one file and is destroyed after the request.
// - StreamCount reports leaf streams only (elementary audio, video, text ...), never the
//   containers around them.
// - SelectStream(i) with 0 <= i < count makes stream i the current one for StreamMediaType and
//   StreamLength.
// - Every operation returns false on failure and then leaves its outputs untouched.
// - Nothing may block without bound: a detector that waits for the framework uses a time-out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

// Major types of a stream, as the platform's media types name them.
enum class TMajorType : std::uint8_t {
    Unknown,
    AnalogAudio,
    AnalogVideo,
    Audio,
    AUXLine21Data,
    File,
    Interleaved,
    LMRT,
    Midi,
    MPEG2_PES,
    ScriptCommand,
    Stream,
    Text,
    Timecode,
    URL_STREAM,
    Video
};

// The layout of a stream's format block.
enum class TFormatType : std::uint8_t {
    None, // no format block
    VideoInfo,
    VideoInfo2,
    MPEGVideo,
    MPEG2Video,
    WaveFormatEx,
    DvInfo,
    MPEGStreams,
    DolbyAC3,
    MPEG2Audio,
    DVD_LPCMAudio,
    Other
};

// A stream's media description with the fields of its format block that the collector uses.
struct TMediaDescription {
    TMajorType MajorType = TMajorType::Unknown;
    TFormatType FormatType = TFormatType::None;
    bool HasFormatBlock = false; // the block's size is above 0
    // Video formats (the picture's bitmap header and the frame time).
    std::int64_t AvgTimePerFrame = 0; // 100 ns units
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t BitCount = 0;
    std::uint32_t Compression = 0; // FourCC, first character in the low byte
    // Wave format.
    std::uint16_t FormatTag = 0;
    std::int32_t Channels = 0;
    std::int32_t SamplesPerSec = 0;
    std::int32_t AvgBytesPerSec = 0;
};

class IMediaDetector {
public:
    virtual ~IMediaDetector() = default;
    virtual bool Open(const std::string& fileName) = 0;
    virtual bool StreamCount(int& count) = 0;
    virtual bool SelectStream(int index) = 0;
    virtual bool StreamMediaType(TMediaDescription& mt) = 0;
    virtual bool StreamLength(double& seconds) = 0;
};

// Creates a detector, or returns null when none can be had. Installed by the upper layer
// (the player, the information tool); without one the fall-back finds nothing.
using MediaDetectorFactory = std::function<std::unique_ptr<IMediaDetector>()>;
void SetMediaDetectorFactory(MediaDetectorFactory factory);
std::unique_ptr<IMediaDetector> CreateMediaDetector();

// The FourCC of four characters ("H264"), first character in the low byte.
constexpr std::uint32_t MakeFourCC(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
           std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

} // namespace qv
