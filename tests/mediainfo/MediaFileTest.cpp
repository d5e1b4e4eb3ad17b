// The readers' file access: whatever window serves a read, the bytes are the file's bytes.
#include <gtest/gtest.h>
#include <random>

#include "TestMedia.h"
#include "mediainfo/MediaFile.h"

using namespace qv;
using namespace qvtest;

TEST(MediaFile, ReadsMatchTheFileFromEveryWindow) {
    Bytes content(40000);
    std::mt19937 rng(7);
    for (auto& b : content)
        b = static_cast<std::uint8_t>(rng());
    TempDir dir;
    const std::string name = dir.write("data.bin", content);
    const struct {
        std::int64_t off;
        std::size_t n;
    } cases[] = {
        {0, 10},     {8180, 20},    {8192, 3458}, {20000, 100},  {20050, 100},
        {39990, 20}, {35000, 5000}, {0, 40000},   {1000, 30000}, {39999, 1},
        {40000, 5},  {50000, 5},    {36000, 100}, {12000, 4096}, {4000, 8000},
    };
    // The same reads in two orders, so each is served once from a fresh window and once from one
    // that an earlier read loaded.
    for (bool reverse : {false, true}) {
        MediaFile f;
        ASSERT_TRUE(f.Open(name));
        EXPECT_EQ(f.Size(), 40000);
        for (std::size_t k = 0; k < std::size(cases); ++k) {
            const auto& c = cases[reverse ? std::size(cases) - 1 - k : k];
            std::vector<std::uint8_t> got;
            ASSERT_TRUE(f.ReadAt(c.off, c.n, got));
            const std::size_t want = c.off >= 40000 ? 0 : std::min<std::size_t>(c.n, 40000 - c.off);
            ASSERT_EQ(got.size(), want) << c.off;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), content.begin() + c.off)) << c.off << " " << c.n;
        }
        std::uint8_t b;
        EXPECT_EQ(f.ReadAt(-1, 1, &b), -1);
    }
}

TEST(MediaFile, OnlyRegularFiles) {
    TempDir dir;
    MediaFile f;
    EXPECT_FALSE(f.Open(dir.path()));
    EXPECT_FALSE(f.Open(dir.path() + "/missing"));
    EXPECT_TRUE(f.Open(dir.write("empty", "")));
    std::uint8_t b;
    EXPECT_EQ(f.ReadAt(0, 1, &b), 0);
}
