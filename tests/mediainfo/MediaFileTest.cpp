// The readers' file access: whatever buffer serves a read, the bytes are the file's bytes; the
// reads the readers make cost few system calls; only regular files are opened.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "TestMedia.h"
#include "mediainfo/MediaFile.h"

using namespace qv;
using namespace qv::test;

namespace {

constexpr std::size_t kSize = 40000;

Bytes RandomBytes(std::size_t n) {
    Bytes content(n);
    std::mt19937 rng(7);
    for (auto& b : content)
        b = static_cast<std::uint8_t>(rng());
    return content;
}

bool SameAsFile(ByteView got, const Bytes& content, std::uint64_t pos) {
    if (got.empty()) return true;
    return pos + got.size() <= content.size() &&
           std::equal(got.data(), got.data() + got.size(),
                      content.begin() + static_cast<std::ptrdiff_t>(pos));
}

struct Read {
    std::uint64_t pos;
    std::size_t n;
};

} // namespace

TEST(MediaFile, ReadsMatchTheFileFromEveryBuffer) {
    const Bytes content = RandomBytes(kSize);
    TempDir dir;
    const std::string name = dir.write("data.bin", content);
    // Head, tail, window, across their edges, larger than the window, at and past the end.
    const Read cases[] = {
        {0, 10},       {8180, 20},    {8192, 3458},  {20000, 100}, {20050, 100},      {39990, 20},
        {35000, 5000}, {0, 40000},    {1000, 30000}, {39999, 1},   {40000, 5},        {50000, 5},
        {36000, 100},  {12000, 4096}, {4000, 8000},  {35903, 2},   {39999, SIZE_MAX}, {UINT64_MAX, 1},
    };
    // The same reads in two orders, so each is served once from a fresh buffer and once from one
    // that an earlier read loaded.
    for (bool reverse : {false, true}) {
        MediaFile f;
        ASSERT_TRUE(f.Open(name));
        EXPECT_EQ(f.Size(), kSize);
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const Read& c = cases[reverse ? std::size(cases) - 1 - k : k];
            const ByteView got = f.ReadAt(c.pos, c.n);
            const std::size_t want = c.pos >= kSize ? 0 : std::min<std::uint64_t>(c.n, kSize - c.pos);
            ASSERT_EQ(got.size(), want) << c.pos << " " << c.n;
            EXPECT_TRUE(SameAsFile(got, content, c.pos)) << c.pos << " " << c.n;
            EXPECT_FALSE(f.LastReadFailed());
            ByteView exact;
            EXPECT_EQ(f.ReadExact(c.pos, c.n, exact), want == c.n) << c.pos << " " << c.n;
        }
    }
}

// A scan steps through the file a window at a time: each window holds at least the bytes asked
// for (fewer only at the end of the file), and a scan that asks for wide windows gets them.
TEST(MediaFile, WindowsForScans) {
    const Bytes content = RandomBytes(200000);
    TempDir dir;
    MediaFile f;
    ASSERT_TRUE(f.Open(dir.write("scan.bin", content)));
    const struct {
        std::uint64_t pos;
        std::size_t minBytes, readAhead, atLeast;
    } cases[] = {
        {0, 8, 0, MediaFile::kHeadCache},                      // the head, to its end
        {MediaFile::kHeadCache - 4, 8, 0, MediaFile::kWindow}, // across the head's end: refilled
        {50000, 8, 65536, 65536},                              // a wide window on request
        {50000 + 65530, 8, 65536, 65536},                      // its last bytes are too few: refilled
        {199990, 8, 65536, 10},                                // the end of the file
        {200000, 8, 65536, 0},                                 // past it
    };
    for (const auto& c : cases) {
        const ByteView w = f.Window(c.pos, c.minBytes, c.readAhead);
        EXPECT_GE(w.size(), c.atLeast) << c.pos;
        EXPECT_LE(c.pos + w.size(), content.size()) << c.pos;
        EXPECT_TRUE(SameAsFile(w, content, c.pos)) << c.pos;
    }
}

// What the buffers are for: the reads of each reader cost a few system calls, not one each.
TEST(MediaFile, ReadersPatternsCostFewSystemReads) {
    TempDir dir;
    const std::string name = dir.write("data.bin", RandomBytes(kSize));
    std::vector<Read> walk; // 8-byte headers every 100 bytes, as a chunk or frame walk reads
    for (std::uint64_t p = 0; p < 30000; p += 100)
        walk.push_back({p, 8});
    const struct {
        const char* what;
        std::vector<Read> reads;
        std::size_t systemReads;
    } cases[] = {
        // ID3v2 header, first MPEG block, ID3v1 tag, Lyrics3 footer, vendor block before the tag
        {"mp3", {{0, 10}, {10, 3458}, {kSize - 128, 128}, {kSize - 143, 15}, {kSize - 3586, 3458}}, 2},
        // the first page, then the last pages' search that starts in front of the tail
        {"ogg", {{0, 27}, {27, 30}, {kSize - 12060, 12060}}, 2},
        {"walk", walk, 3},
        {"read larger than the window", {{1000, 30000}, {2000, 20000}}, 2},
    };
    for (const auto& c : cases) {
        MediaFile f;
        ASSERT_TRUE(f.Open(name));
        for (const Read& r : c.reads)
            ASSERT_EQ(f.ReadAt(r.pos, r.n).size(), r.n) << c.what;
        EXPECT_EQ(f.SystemReads(), c.systemReads) << c.what;
    }
}

TEST(MediaFile, OnlyRegularFiles) {
    TempDir dir;
    MediaFile f;
    EXPECT_FALSE(f.Open(dir.path()));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(f.Open(dir.path() + "/missing"));
    EXPECT_EQ(errno, ENOENT);
    // Without a writer, a blocking open of a FIFO would never return.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(f.Open(fifo));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(f.IsOpen());

    ASSERT_TRUE(f.Open(dir.write("empty", "")));
    EXPECT_EQ(f.Size(), 0u);
    EXPECT_TRUE(f.ReadAt(0, 1).empty());
    EXPECT_TRUE(f.Window(0, 1).empty());
    ByteView b;
    EXPECT_TRUE(f.ReadExact(0, 0, b));
    EXPECT_FALSE(f.ReadExact(0, 1, b));
}

// A file cut short while it is read is no read error: the bytes still there are given.
TEST(MediaFile, FileThatShrinksWhileOpen) {
    const Bytes content = RandomBytes(kSize);
    TempDir dir;
    const std::string name = dir.write("shrinks.bin", content);
    MediaFile f;
    ASSERT_TRUE(f.Open(name));
    ASSERT_EQ(::truncate(name.c_str(), 10000), 0);
    EXPECT_EQ(f.ReadAt(0, 10).size(), 10u);
    const ByteView end = f.ReadAt(9990, 100);
    EXPECT_EQ(end.size(), 10u);
    EXPECT_TRUE(SameAsFile(end, content, 9990));
    EXPECT_TRUE(f.ReadAt(20000, 100).empty());
    EXPECT_FALSE(f.LastReadFailed());
    ByteView b;
    EXPECT_FALSE(f.ReadExact(9990, 100, b));
}

TEST(ReadCursor, ReadsAdvanceFailedReadsStay) {
    TempDir dir;
    MediaFile f;
    ASSERT_TRUE(f.Open(dir.write("c.bin", Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,
                                                0xBB, 0xCC, 0xDD, 0xEE, 0xFF})));
    ReadCursor c(f);
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    ASSERT_TRUE(c.U8(u8) && c.LE16(u16) && c.LE32(u32) && c.LE64(u64));
    EXPECT_EQ(u8, 0x11);
    EXPECT_EQ(u16, 0x3322);
    EXPECT_EQ(u32, 0x77665544u);
    EXPECT_EQ(u64, 0xFFEEDDCCBBAA9988u);
    EXPECT_EQ(c.Pos(), 15u);
    EXPECT_FALSE(c.U8(u8));
    EXPECT_EQ(c.Pos(), 15u);

    c.Seek(3);
    ByteView b;
    EXPECT_FALSE(c.Read(13, b));
    EXPECT_EQ(c.Pos(), 3u);
    ASSERT_TRUE(c.Read(12, b));
    EXPECT_EQ(b.u8(0), 0x44);

    // A hostile size skips to the end of the address space, never round to the file's start.
    c.Seek(3);
    c.Skip(UINT64_MAX);
    EXPECT_EQ(c.Pos(), UINT64_MAX);
    EXPECT_FALSE(c.U8(u8));
}
