#include "mediainfo/MPEGPSTime.h"

#include <algorithm>
#include <vector>

namespace qv {
namespace {

constexpr std::uint8_t kPackStart = 0xBA;
constexpr std::uint8_t kEndCode = 0xB9;
constexpr std::uint64_t kWrap = std::uint64_t{1} << 33; // time stamps are 33 bits
constexpr std::size_t kHeadBytes = 64 * 1024;
// Wide enough for the last pictures of a stream at a high rate; a stream whose last few stamped
// packets are further back than this is not worth reading that far for.
constexpr std::size_t kTailWindows[] = {64 * 1024, 512 * 1024, 4 * 1024 * 1024};
constexpr std::size_t kEnoughStamps = 4; // reordered pictures: the highest stamp is among the last few

bool StartCodeAt(ByteView b, std::size_t off) {
    return b.has(off, 4) && b.u8(off) == 0 && b.u8(off + 1) == 0 && b.u8(off + 2) == 1;
}

std::size_t NextPack(ByteView b, std::size_t from) {
    for (std::size_t i = from; b.has(i, 4); ++i)
        if (StartCodeAt(b, i) && b.u8(i + 3) == kPackStart) return i;
    return b.size();
}

// A 33-bit stamp in its five bytes: a four-bit prefix, then three parts each ended by a marker bit.
bool ReadStamp(ByteView b, std::size_t off, std::uint64_t& stamp) {
    if (!b.has(off, 5) || (b.u8(off) & 1) == 0 || (b.u8(off + 2) & 1) == 0 || (b.u8(off + 4) & 1) == 0)
        return false;
    stamp = (std::uint64_t{b.u8(off)} >> 1 & 7) << 30 | std::uint64_t{b.u8(off + 1)} << 22 |
            (std::uint64_t{b.u8(off + 2)} >> 1) << 15 | std::uint64_t{b.u8(off + 3)} << 7 |
            std::uint64_t{b.u8(off + 4)} >> 1;
    return true;
}

bool CarriesStamp(std::uint8_t id) {
    return id == 0xBD || (id >= 0xC0 && id <= 0xEF) || id == 0xFD;
}

// The packet's header in either layout: MPEG-2 ('10' flags), or MPEG-1 (stuffing, buffer size,
// then the stamps' own prefix).
bool PacketStamp(ByteView packet, std::uint64_t& stamp) {
    if ((packet.u8(0) >> 6) == 2) {
        const unsigned flags = packet.u8(1) >> 6;
        return (flags == 2 || flags == 3) && (packet.u8(3) >> 4) == (flags == 3 ? 3 : 2) &&
               ReadStamp(packet, 3, stamp);
    }
    std::size_t k = 0;
    while (k < 16 && packet.u8(k) == 0xFF)
        ++k;
    if ((packet.u8(k) >> 6) == 1) k += 2;
    const unsigned prefix = packet.u8(k) >> 4;
    return (prefix == 2 || prefix == 3) && ReadStamp(packet, k, stamp);
}

} // namespace

std::vector<std::uint64_t> PesStamps(ByteView b) {
    std::vector<std::uint64_t> stamps;
    std::size_t i = NextPack(b, 0);
    while (b.has(i, 4)) {
        if (!StartCodeAt(b, i)) { // lost step: on to the next pack
            i = NextPack(b, i + 1);
            continue;
        }
        const std::uint8_t id = b.u8(i + 3);
        if (id == kPackStart) {
            if ((b.u8(i + 4) >> 6) == 1) // MPEG-2: 14 bytes and up to 7 of stuffing
                i += 14 + (b.u8(i + 13) & 7);
            else
                i += 12;
            continue;
        }
        if (id == kEndCode) {
            i += 4;
            continue;
        }
        if (id < 0xBB || !b.has(i + 4, 2)) {
            i = NextPack(b, i + 1);
            continue;
        }
        const std::size_t length = b.be16(i + 4);
        std::uint64_t stamp = 0;
        if (CarriesStamp(id) && PacketStamp(b.sub(i + 6, length), stamp)) stamps.push_back(stamp);
        i += 6 + length;
    }
    return stamps;
}

bool ProgramStreamLengthNs(const std::string& fileName, std::int64_t& ns) {
    MediaFile file;
    return file.Open(fileName) && ProgramStreamLengthNs(file, ns);
}

bool ProgramStreamLengthNs(MediaBytes bytes, std::int64_t& ns) {
    MediaFile file;
    file.Open(bytes);
    return ProgramStreamLengthNs(file, ns);
}

bool ProgramStreamLengthNs(MediaFile& file, std::int64_t& ns) {
    const std::uint64_t size = file.Size();
    if (size == 0) return false;
    const std::size_t headBytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeadBytes));
    ByteView bytes = file.ReadAt(0, headBytes, headBytes);
    if (bytes.size() != headBytes) return false;
    const std::vector<std::uint64_t> head = PesStamps(bytes);
    if (head.empty()) return false;
    std::vector<std::uint64_t> tail;
    for (std::size_t window : kTailWindows) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, window));
        bytes = file.ReadAt(size - n, n, n);
        if (bytes.size() != n) return false;
        tail = PesStamps(bytes);
        if (tail.size() >= kEnoughStamps || n == size) break;
    }
    if (tail.empty()) return false;
    // Ticks from the first stamp, either way round the 33-bit circle.
    const auto offset = [first = head.front()](std::uint64_t stamp) {
        const auto d = static_cast<std::int64_t>((stamp - first) & (kWrap - 1));
        return d >= static_cast<std::int64_t>(kWrap / 2) ? d - static_cast<std::int64_t>(kWrap) : d;
    };
    std::int64_t start = 0, end = offset(tail.front());
    for (std::uint64_t stamp : head)
        start = std::min(start, offset(stamp));
    for (std::uint64_t stamp : tail)
        end = std::max(end, offset(stamp));
    if (end <= start) return false;
    ns = (end - start) * 100000 / 9; // 90 kHz to nanoseconds
    return true;
}

} // namespace qv
