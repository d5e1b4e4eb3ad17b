// The request frame of the command channel, by which one process asks a player window of another
// (or of its own) to run a command and waits for its reply.
//
// Request, little-endian, one per connection:
//   0   4  magic "QVC1"
//   4   4  type: 1 command, 2 viewer operation, 3 probe
//   8   4  code (int32): the command code (500 play the file, 502 load the playlist, 10 close, ...)
//   12  4  param (int32)
//   16  4  payload length (uint32, at most 4096)
//   20  .. payload: for 500 and 502 the file's full name in UTF-8 (no NUL), otherwise empty
// Reply: one int32, the command's result (1 done, 0 not done); a probe is answered with the kind
// of window behind the endpoint (1 full player, 2 quick view, 3 viewer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace qv {

constexpr std::size_t kFrameHeaderSize = 20;
constexpr std::size_t kFrameMaxPayload = 4096;
constexpr std::size_t kReplySize = 4;

enum class TFrameType : std::uint32_t {
    Command = 1,  // a command of the window's command table
    ListerOp = 2, // an operation on the file manager's viewer that a player hid
    Probe = 3,    // "who is there": answered by the channel itself, never by a command
};

// The kinds a probe answers.
enum TWindowKind : std::int32_t {
    wkNone = 0, // no window answers
    wkFullPlayer = 1,
    wkQuickView = 2,
    wkLister = 3,
};

struct TCommandFrame {
    TFrameType type = TFrameType::Command;
    std::int32_t code = 0;
    std::int32_t param = 0;
    std::string payload;
    bool operator==(const TCommandFrame&) const = default;
};

// The frame's bytes; empty when the payload is longer than kFrameMaxPayload.
std::vector<std::uint8_t> EncodeFrame(const TCommandFrame& frame);

enum class TDecodeStatus { NeedMore, Complete, Malformed };
struct TDecodeResult {
    TDecodeStatus status = TDecodeStatus::NeedMore;
    std::size_t size = 0; // Complete: the bytes the frame took; NeedMore: the bytes needed so far
    TCommandFrame frame;  // valid when Complete
    const char* error = ""; // why it is Malformed
};

// Decodes the frame at the start of bytes. A prefix of a valid frame is NeedMore (with the
// total size known once the header is there); a wrong magic, an unknown type, a length past
// kFrameMaxPayload or a NUL inside the payload is Malformed as soon as the bytes show it.
TDecodeResult DecodeFrame(ByteView bytes);

std::vector<std::uint8_t> EncodeReply(std::int32_t result);
std::int32_t DecodeReply(ByteView bytes); // kReplySize bytes; fewer read as 0

} // namespace qv
