// Time stamps read from program-stream packets built byte by byte, and a file's length from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "mediainfo/MPEGPSTime.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint64_t kSecond = 90000;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Five bytes: the prefix, then the 33 bits in three parts each ended by a marker bit.
Bytes Stamp(unsigned prefix, std::uint64_t t) {
    return {static_cast<std::uint8_t>(prefix << 4 | ((t >> 30) & 7) << 1 | 1),
            static_cast<std::uint8_t>(t >> 22), static_cast<std::uint8_t>(((t >> 15) & 0x7F) << 1 | 1),
            static_cast<std::uint8_t>(t >> 7), static_cast<std::uint8_t>((t & 0x7F) << 1 | 1)};
}

Bytes Pack1() {
    return {0, 0, 1, 0xBA, 0x21, 0, 1, 0, 1, 0x80, 0x1B, 0x83};
}
Bytes Pack2(int stuffing) {
    Bytes b = {0, 0, 1, 0xBA, 0x44, 0,    4,
               0, 4, 1, 0x01, 0x89, 0xC3, static_cast<std::uint8_t>(0xF8 | stuffing)};
    return b + Bytes(static_cast<std::size_t>(stuffing), 0xFF);
}
Bytes Packet(std::uint8_t id, const Bytes& header, const Bytes& payload) {
    const std::size_t n = header.size() + payload.size();
    return Bytes{0, 0, 1, id, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)} + header +
           payload;
}
// MPEG-1 header: stuffing, the decoder's buffer size, then the stamp (or none).
Bytes Header1(std::optional<std::uint64_t> pts) {
    return Bytes{0xFF, 0xFF, 0x60, 0x2E} + (pts ? Stamp(2, *pts) : Bytes{0x0F});
}
// MPEG-2 header, with a decoding stamp beside the presentation one.
Bytes Header2(std::optional<std::uint64_t> pts, std::uint64_t dts) {
    if (!pts) return {0x81, 0x00, 0x00};
    return Bytes{0x81, 0xC0, 10} + Stamp(3, *pts) + Stamp(1, dts);
}
Bytes Cut(Bytes b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
}
// Payload that looks like a stamped packet of its own: only a walk that skips packets whole
// leaves it alone.
Bytes Decoy(std::uint64_t t) {
    return Packet(0xE0, Header1(t), Bytes(8, 0x55));
}

TEST(MPEGPSTime, ReadsStampsOfEveryStampedPacket) {
    const Bytes video(40, 0x11);
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<std::uint64_t> stamps;
    } cases[] = {
        {"MPEG-1 packs",
         Pack1() + Packet(0xE0, Header1(3 * kSecond), video) + Packet(0xC0, Header1(kSecond), video),
         {3 * kSecond, kSecond}},
        {"MPEG-2 packs, stuffing, decoding stamps",
         Pack2(3) + Packet(0xE0, Header2(5 * kSecond, 4 * kSecond), video) + Pack2(0) +
             Packet(0xBD, Header2(7 * kSecond, 7 * kSecond), video),
         {5 * kSecond, 7 * kSecond}},
        {"packets without a stamp, padding, end code",
         Pack1() + Packet(0xE0, Header1(std::nullopt), video) + Packet(0xBE, {}, Stamp(2, 9 * kSecond)) +
             Pack2(0) + Packet(0xE0, Header2(std::nullopt, 0), video) +
             Packet(0xC0, Header1(2 * kSecond), video) + Bytes{0, 0, 1, 0xB9},
         {2 * kSecond}},
        {"cut into at both ends, decoys in the payloads",
         Decoy(50 * kSecond) + Pack1() + Packet(0xE0, Header1(kSecond), Decoy(60 * kSecond)) +
             Cut(Packet(0xE0, Header1(2 * kSecond), Bytes(4000, 0x22)), 1000),
         {kSecond, 2 * kSecond}},
        {"a stamp without its marker bits", Pack1() + Packet(0xE0, Bytes{0xFF, 0x20, 0, 0, 0, 0}, video), {}},
        {"no pack header", Packet(0xE0, Header1(kSecond), video), {}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PesStamps(c.bytes), c.stamps);
    }
}

std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = std::string(QV_TEST_BINARY_DIR) + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A run of packs, one stamped picture each, from first to last (90 kHz ticks).
Bytes Stream(std::uint64_t first, std::uint64_t last, std::uint64_t step, std::size_t pictureBytes) {
    Bytes b;
    for (std::uint64_t t = first; t <= last; t += step)
        b = b + Pack2(0) + Packet(0xE0, Header2(t % (std::uint64_t{1} << 33), 0), Bytes(pictureBytes, 0x33));
    return b;
}

TEST(MPEGPSTime, FileLengthIsLastStampMinusFirst) {
    constexpr std::uint64_t kWrap = std::uint64_t{1} << 33;
    const struct {
        const char* name;
        Bytes bytes;
        bool known;
        std::int64_t ms;
    } cases[] = {
        {"small file", Stream(kSecond / 2, 10 * kSecond + kSecond / 2, kSecond / 25, 100), true, 10000},
        // The tail's first window holds no stamp: the reader looks further back.
        {"large pictures", Stream(0, 8 * kSecond, kSecond, 300 * 1024), true, 8000},
        {"stamps past the 33-bit limit", Stream(kWrap - kSecond, kWrap + 2 * kSecond, kSecond / 5, 100), true,
         3000},
        {"no stamps", Pack1() + Packet(0xE0, Header1(std::nullopt), Bytes(100, 0)), false, 0},
        {"one stamp", Stream(kSecond, kSecond, kSecond, 100), false, 0},
        {"not a program stream", Bytes(1000, 0x41), false, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile("mpegps-time-" + std::to_string(n++) + ".mpg", c.bytes);
        std::int64_t ns = -1;
        EXPECT_EQ(ProgramStreamLengthNs(path, ns), c.known);
        if (c.known) {
            EXPECT_EQ(ns / 1000000, c.ms);
        }
        std::filesystem::remove(path);
    }
    std::int64_t ns = 0;
    EXPECT_FALSE(ProgramStreamLengthNs(std::string(QV_TEST_BINARY_DIR) + "/no-such-file.mpg", ns));

    // The same bytes in memory give the same length.
    ASSERT_TRUE(ProgramStreamLengthNs(MediaBytes(cases[0].bytes), ns));
    EXPECT_EQ(ns / 1000000, 10000);

    // A FIFO is refused at once rather than waited on (the check runs in a child bounded by an alarm).
    const std::string fifo = std::string(QV_TEST_BINARY_DIR) + "/mpegps-" + std::to_string(::getpid()) + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(5);
        std::int64_t v = 0;
        ::_exit(ProgramStreamLengthNs(fifo, v) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::unlink(fifo.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace qv
