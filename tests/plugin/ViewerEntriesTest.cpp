// The file manager's small entries: the detect string cut to its buffer, and the preview bitmap
// (placed as the file manager's preview is, black outside the frame, bounded sizes, only for
// files with a picture).
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>

#include "ListerHostFixture.h"
#include "config/PluginSettPath.h"
#include "engine/EngineFixtures.h"
#include "plugin/PreviewBitmap.h"

extern "C" void ListGetDetectString(char* detectString, int maxLen) noexcept;
extern "C" void* ListGetPreviewBitmap(const char* fileToLoad, int width, int height, char* contentBuf,
                                      int contentBufLen) noexcept;
extern "C" void QvFreePreviewBitmap(void* bitmap) noexcept;

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

TEST(DetectString, IsCutToFitItsBuffer) {
    struct Case {
        int maxLen;
        const char* expected; // null: the buffer is left alone
    } const cases[] = {{100, "MULTIMEDIA"}, {11, "MULTIMEDIA"}, {10, "MULTIMEDI"}, {5, "MULT"}, {1, ""},
                       {0, nullptr},      {-1, nullptr}};
    for (const Case& c : cases) {
        char buf[128];
        std::memset(buf, 'x', sizeof buf);
        ListGetDetectString(buf, c.maxLen);
        if (c.expected) {
            EXPECT_STREQ(buf, c.expected) << c.maxLen;
            EXPECT_EQ(buf[std::strlen(c.expected) + 1], 'x') << c.maxLen; // nothing past the NUL
        } else {
            EXPECT_EQ(buf[0], 'x') << c.maxLen;
        }
    }
    ListGetDetectString(nullptr, 20); // no buffer: nothing
}

// 16:9 frames for the bands: 320 x 180 of plain green, H.264 in Matroska.
std::string WideFile() {
    return MakeWithFfmpeg("wide-green.mkv", "-f lavfi -i color=c=0x00ff00:s=320x180:r=25:d=2 -c:v libx264 "
                                            "-preset ultrafast -pix_fmt yuv420p OUT");
}

bool Black(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) == 0;
}

using PreviewBitmapTest = TListerWorld;

TEST_F(PreviewBitmapTest, TheFrameFillsTheWidthOnBlack) {
    // 16:9 in a square: bands above and below (exactly black, never whatever memory held).
    const QImage banded = PreviewBitmap(WideFile(), 160, 160, SettingsFile);
    ASSERT_FALSE(banded.isNull());
    EXPECT_EQ(banded.size(), QSize(160, 160));
    EXPECT_TRUE(Black(banded, 80, 5));
    EXPECT_TRUE(Black(banded, 80, 154));
    EXPECT_GT(qGreen(banded.pixel(80, 80)), 200);
    EXPECT_FALSE(Black(banded, 0, 80));   // the full width
    EXPECT_FALSE(Black(banded, 159, 80));

    // 4:3 in 160 x 90: the frame is taller than the box and loses its top and bottom rows.
    const QImage cut = PreviewBitmap(VideoFile(), 160, 90, SettingsFile);
    ASSERT_FALSE(cut.isNull());
    EXPECT_EQ(cut.size(), QSize(160, 90));
    for (int y : {0, 45, 89})
        EXPECT_FALSE(Black(cut, 80, y)) << y;
}

TEST_F(PreviewBitmapTest, NoPictureForOtherFilesOrBoxesOutOfRange) {
    for (const auto& [w, h] : {std::pair{0, 100}, {100, -1}, {100000, 100}, {100, 4097}})
        EXPECT_TRUE(PreviewBitmap(VideoFile(), w, h, SettingsFile).isNull()) << w << "x" << h;
    EXPECT_FALSE(PreviewBitmap(VideoFile(), 4096, 1, SettingsFile).isNull());
    for (const std::string& file : {WavFile(), ModernFile("flac"), dir_->file("missing.avi"), GarbageFile("garbage.avi")})
        EXPECT_TRUE(PreviewBitmap(file, 64, 64, SettingsFile).isNull()) << file;
    // The modern formats through [FILEEXT]: on by default, off with their key at 0.
    EXPECT_FALSE(PreviewBitmap(ModernFile("mp4"), 64, 64, SettingsFile).isNull());
    const std::string off = dir_->write("off.ini", "[FILEEXT]\nMP4=0\n");
    EXPECT_TRUE(PreviewBitmap(ModernFile("mp4"), 64, 64, off).isNull());

    // The entry hands the picture over for the caller to free.
    void* bitmap = ListGetPreviewBitmap(VideoFile().c_str(), 32, 24, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(static_cast<QImage*>(bitmap)->size(), QSize(32, 24));
    QvFreePreviewBitmap(bitmap);
    EXPECT_EQ(ListGetPreviewBitmap(nullptr, 32, 24, nullptr, 0), nullptr);
    EXPECT_EQ(ListGetPreviewBitmap(WavFile().c_str(), 32, 24, nullptr, 0), nullptr);
}

} // namespace
} // namespace qv
