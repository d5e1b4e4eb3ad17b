// Pictures written to files: the Windows bitmap's bytes, the PNG choice and the atomic write.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "TestSupport.h"
#include "controls/BitmapFile.h"
#include "platform/Bytes.h"

namespace qv {
namespace {

using test::TempDir;

// 3 x 2 pixels (rows padded from 9 to 12 bytes): the top row red, green, blue; the bottom row
// white, black, grey.
TBitmap24 Sample() {
    TBitmap24 b;
    b.Width = 3;
    b.Height = 2;
    // Each pixel is stored blue, green, red, so the top row's red is 0, 0, 0xff. Each 9-byte row
    // ends with 3 zero bytes to reach 12.
    b.Bits = {0xff, 0xff, 0xff, 0, 0,    0, 0x80, 0x80, 0x80, 0, 0, 0, // bottom row first
              0,    0,    0xff, 0, 0xff, 0, 0xff, 0,    0,    0, 0, 0};
    return b;
}

TEST(BitmapFile, WritesTheHeadersAndTheRowsAsTheyAre) {
    const std::vector<std::uint8_t> file = EncodeBitmapFile(Sample());
    // 54 header bytes (a 14-byte file header and a 40-byte info header) plus 2 rows of 12 bytes.
    ASSERT_EQ(file.size(), 54u + 24u);
    const ByteView v(file);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The total file size of 78 is at offset 2, the pixel data offset of 54 at offset 10, and the
    // info header size of 40 at offset 14.
    EXPECT_EQ(v.le32(2), 78u);
    EXPECT_EQ(v.le32(10), 54u);
    EXPECT_EQ(v.le32(14), 40u);
    EXPECT_EQ(v.les32(18), 3);
    EXPECT_EQ(v.les32(22), 2);
    EXPECT_EQ(v.le16(26), 1);
    EXPECT_EQ(v.le16(28), 24);
    EXPECT_EQ(v.le32(30), 0u);
    EXPECT_EQ(v.le32(34), 24u);
    const TBitmap24 sample = Sample();
    EXPECT_TRUE(std::equal(sample.Bits.begin(), sample.Bits.end(), file.begin() + 54));
    // An empty bitmap encodes to no bytes at all.
    EXPECT_TRUE(EncodeBitmapFile(TBitmap24{}).empty());
}

TEST(BitmapFile, SavesABitmapOrAPngByTheName) {
    TempDir dir;
    for (const char* name : {"frame.bmp", "frame.PNG", "frame"}) {
        const std::string path = dir.file(name);
        ASSERT_TRUE(SavePicture(path, Sample())) << name;
        QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << name;
        // pixel(0, 0) is the top-left pixel, red, so the bottom-first rows come out the right way
        // up.
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0)) << name;
        EXPECT_EQ(image.pixel(2, 1), qRgb(128, 128, 128)) << name;
        const std::string head = test::Slurp(path).substr(0, 4);
        // Only the .png extension, in either letter case, writes PNG bytes. Both .bmp and no
        // extension write a Windows bitmap.
        EXPECT_EQ(head.substr(1, 3) == "PNG", std::string(name) == "frame.PNG") << name;
    }
}

TEST(BitmapFile, AFailedSaveLeavesNoFileAndSaysWhy) {
    TempDir dir;
    const std::string notAFolder = dir.write("plain-file");
    for (const std::string& path : {notAFolder + "/frame.bmp", dir.file("missing/frame.png")}) {
        std::string error;
        EXPECT_FALSE(SavePicture(path, Sample(), &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::error_code ec;
    int entries = 0;
    // Only the plain file may remain, so no failed save left a temporary file behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path(), ec)) {
        EXPECT_EQ(e.path().filename(), "plain-file");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(BitmapFile, AFailedSaveKeepsTheFileThatWasThere) {
    TempDir dir;
    const std::string path = dir.write("frame.bmp", "old picture");
    // The hook makes the atomic write stop after the temporary file is written but before it
    // replaces the target.
    SetAtomicWriteCrashBeforeRename(true);
    EXPECT_FALSE(SavePicture(path, Sample()));
    SetAtomicWriteCrashBeforeRename(false);
    EXPECT_EQ(test::Slurp(path), "old picture");
}

} // namespace
} // namespace qv
