// Frames grabbed from a known test pattern, the thumbnail and its program, and the blend.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "EngineFixtures.h"
#include "MimeDatabase.h"
#include "core/MediaKinds.h"
#include "engine/FrameCapture.h"

namespace qv {
namespace {

using namespace qv::test;

struct Rgb {
    int r, g, b;
};

void ExpectColour(const TBitmap24& frame, int x, int y, Rgb want) {
    const std::uint8_t* p = frame.Pixel(x, y);
    EXPECT_NEAR(p[2], want.r, 25) << "red at " << x << "," << y;
    EXPECT_NEAR(p[1], want.g, 25) << "green at " << x << "," << y;
    EXPECT_NEAR(p[0], want.b, 25) << "blue at " << x << "," << y;
}

constexpr Rgb kWhite{235, 235, 235};
constexpr Rgb kYellow{235, 235, 12};
constexpr Rgb kCyan{12, 235, 235};
constexpr Rgb kRed{235, 12, 12};
constexpr Rgb kBlue{16, 16, 240};
constexpr Rgb kMinusI{0, 67, 140}; // the dark blue block at the bottom left of the bars

TEST(FrameCapture, GrabsTheFrameAtTheTimeAsked) {
    const std::string file = VideoFile(); // colour bars for 1 s, then blue
    const std::optional<TBitmap24> bars = GrabFrame(file, 0.5);
    ASSERT_TRUE(bars.has_value());
    EXPECT_EQ(bars->Width, 160);
    EXPECT_EQ(bars->Height, 120);
    EXPECT_EQ(bars->Bits.size(), 120u * 480u);
    // Seven bars of 160/7 pixels across the top; Pixel counts rows from the top, so the
    // bottom-up layout is checked too (the bottom rows hold other blocks).
    ExpectColour(*bars, 5, 10, kWhite);
    ExpectColour(*bars, 27, 10, kYellow);
    ExpectColour(*bars, 49, 10, kCyan);
    ExpectColour(*bars, 120, 10, kRed);
    ExpectColour(*bars, 5, 115, kMinusI);

    const std::optional<TBitmap24> later = GrabFrame(file, 2.0);
    ASSERT_TRUE(later.has_value());
    ExpectColour(*later, 5, 10, kBlue);
    ExpectColour(*later, 80, 115, kBlue);
}

// The mean of a block, for pictures with noise in them.
Rgb MeanColour(const TBitmap24& frame, int x0, int y0, int w, int h) {
    long r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint8_t* p = frame.Pixel(x, y);
            b += p[0];
            g += p[1];
            r += p[2];
        }
    const long n = static_cast<long>(w) * h;
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// A program stream whose demuxer starts reading past the time asked and announces a gap before
// the first picture: the frame at the time is still the one that comes, either side of a change
// of colour too (red ends at 2.54 s).
TEST(FrameCapture, GrabsProgramStreamFramesAtTheirTime) {
    const std::string file = MpegPsFile();
    constexpr Rgb kGreen{0, 255, 0}, kPureRed{255, 0, 0}, kPureBlue{0, 0, 255}, kFull{255, 255, 255};
    const struct {
        double time;
        Rgb colour;
    } cases[] = {{1.0, kPureRed},  {2.5, kPureRed}, {2.6, kGreen}, {3.5, kGreen},
                 {5.0, kPureBlue}, {7.0, kFull},    {8.5, kFull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const std::optional<TBitmap24> frame = GrabFrame(file, c.time);
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->Width, 160);
        EXPECT_EQ(frame->Height, 120);
        const Rgb mean = MeanColour(*frame, 40, 30, 80, 60);
        EXPECT_NEAR(mean.r, c.colour.r, 30);
        EXPECT_NEAR(mean.g, c.colour.g, 30);
        EXPECT_NEAR(mean.b, c.colour.b, 30);
    }
    EXPECT_FALSE(GrabFrame(file, 30.0).has_value());
    const std::optional<TBitmap24> thumb = GrabThumbnail(file);
    ASSERT_TRUE(thumb.has_value());
    EXPECT_EQ(thumb->Width, 160);
}

TEST(FrameCapture, GivesNothingWithoutAPicture) {
    struct Case {
        const char* name;
        std::string file;
        double time;
    };
    const std::vector<Case> cases = {
        {"audio only", WavFile(), 0.5},      {"not media", GarbageFile(), 0.5},
        {"empty file", EmptyFile(), 0.5},    {"missing file", FixtureDir() + "/missing.avi", 0.5},
        {"past the end", VideoFile(), 10.0}, {"negative time", VideoFile(), -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(GrabFrame(c.file, c.time).has_value());
    }
    EXPECT_FALSE(GrabThumbnail(WavFile()).has_value());
    EXPECT_FALSE(GrabThumbnail(GarbageFile()).has_value());
}

TEST(FrameCapture, TheThumbnailIsTheMiddleFrame) {
    EXPECT_NEAR(FirstStreamLength(VideoFile()), 3.0, 0.05);
    EXPECT_NEAR(FirstStreamLength(WavFile()), 1.5, 0.05);
    EXPECT_NEAR(FirstStreamLength(Mp3File()), 1.5, 0.1); // the parser's estimate from the size
    EXPECT_EQ(FirstStreamLength(GarbageFile()), 0.0);
    for (const char* rate : {"", "900k", "1200k"})
        EXPECT_NEAR(FirstStreamLength(MpegPsLongFile(rate)), 20.0, 0.2) << "bit rate " << rate;
    const std::optional<TBitmap24> thumb = GrabThumbnail(VideoFile()); // 1.5 s: blue
    ASSERT_TRUE(thumb.has_value());
    ExpectColour(*thumb, 80, 60, kBlue);
}

// Key frames 10 s apart: the thumbnail is the one nearest the middle, after it or before it.
TEST(FrameCapture, TheThumbnailIsTheKeyFrameNearestTheMiddle) {
    const struct {
        int seconds;
        Rgb colour; // of the key frame nearest the middle
    } cases[] = {{56, {255, 255, 255}}, {44, {0, 0, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::optional<TBitmap24> thumb = GrabThumbnail(LongGopAviFile(c.seconds));
        ASSERT_TRUE(thumb.has_value());
        const Rgb mean = MeanColour(*thumb, 40, 30, 80, 60);
        EXPECT_NEAR(mean.r, c.colour.r, 30);
        EXPECT_NEAR(mean.g, c.colour.g, 30);
        EXPECT_NEAR(mean.b, c.colour.b, 30);
    }
}

// The frame just before the end of a 30 s group of pictures is decoded from its start: longer in
// all than the patience given here (1500 frames), yet a grab that keeps decoding is not cut short.
TEST(FrameCapture, AGrabTakesTheTimeItNeedsWhileFramesKeepComing) {
    const std::string file = OneKeyFrameH264File();
    const std::optional<TBitmap24> frame = GrabFrame(file, 29.9, 1000);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Width, 640);
    EXPECT_EQ(frame->Height, 360);
}

// The sizer is asked with the frame's size in square pixels, and the frame comes at its answer.
TEST(FrameCapture, ThumbnailsComeAtTheSizersSize) {
    const struct {
        const char* name;
        std::string file;
        Rgb colour;
    } cases[] = {{"square pixels", VideoFile(), kBlue}, {"wide pixels", WidePixelFile(), {0, 255, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int askedWidth = 0, askedHeight = 0;
        const std::optional<TBitmap24> thumb = GrabThumbnail(c.file, [&](int& width, int& height) {
            askedWidth = width;
            askedHeight = height;
            width = 40;
            height = 20;
        });
        ASSERT_TRUE(thumb.has_value());
        EXPECT_EQ(askedWidth, 160);
        EXPECT_EQ(askedHeight, 120);
        EXPECT_EQ(thumb->Width, 40);
        EXPECT_EQ(thumb->Height, 20);
        EXPECT_EQ(thumb->Bits.size(), 20u * 120u);
        ExpectColour(*thumb, 20, 10, c.colour);
    }
}

TBitmap24 Filled(int width, int height, std::uint8_t first, int stepBy) {
    TBitmap24 bmp;
    bmp.Width = width;
    bmp.Height = height;
    bmp.Bits.resize(static_cast<std::size_t>(bmp.RowBytes()) * height);
    for (std::size_t i = 0; i < bmp.Bits.size(); ++i)
        bmp.Bits[i] = static_cast<std::uint8_t>(first + static_cast<int>(i) * stepBy);
    return bmp;
}

TEST(BlendBitmaps, MixesEveryByteByTheWeight) {
    // 5 pixels a row: 15 bytes and one byte of padding, which is blended too.
    const TBitmap24 a = Filled(5, 3, 0, 7);
    const TBitmap24 b = Filled(5, 3, 255, -3);
    for (const int alpha : {0, 16, 17, 32}) {
        SCOPED_TRACE(alpha);
        TBitmap24 dest = Filled(5, 3, 42, 0);
        BlendBitmaps(a, b, dest, alpha);
        for (std::size_t i = 0; i < dest.Bits.size(); ++i) {
            const int expected = alpha == 0    ? 42
                                 : alpha == 16 ? (a.Bits[i] + b.Bits[i]) / 2
                                 : alpha == 32 ? b.Bits[i]
                                               : (a.Bits[i] * 15 + b.Bits[i] * 17) / 32;
            ASSERT_EQ(dest.Bits[i], expected) << "byte " << i;
        }
    }
}

TEST(BlendBitmaps, LeavesTheDestinationAloneWhenSizesDiffer) {
    const TBitmap24 a = Filled(4, 2, 10, 1);
    const TBitmap24 small = Filled(3, 2, 20, 1);
    TBitmap24 dest = Filled(4, 2, 1, 0);
    BlendBitmaps(a, small, dest, 16);
    BlendBitmaps(a, a, dest, 40);
    TBitmap24 shortDest = dest;
    shortDest.Bits.resize(5);
    BlendBitmaps(a, a, shortDest, 16);
    EXPECT_EQ(dest.Bits, Filled(4, 2, 1, 0).Bits);
}

TEST(PreviewPlacement, StretchesToTheWidthAndCentres) {
    struct Case {
        int width, height, frameWidth, frameHeight;
        int yOffset, destHeight;
    };
    const Case cases[] = {
        {256, 256, 160, 120, 32, 192}, // wide frame: borders above and below
        {100, 100, 50, 100, -50, 200}, // tall frame: its top and bottom are cut
        {10, 11, 10, 10, 0, 11},       // half a row: rounds to even
        {10, 13, 10, 10, 2, 9},        // one and a half rows: rounds to even
        {64, 64, 0, 10, 0, 0},         // no frame
    };
    for (const Case& c : cases) {
        const TPreviewPlacement p = PreviewPlacement(c.width, c.height, c.frameWidth, c.frameHeight);
        EXPECT_EQ(p.yOffset, c.yOffset)
            << c.width << "x" << c.height << " " << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(p.destHeight, c.destHeight);
    }
}

// The program keeps GLib's one-time allocations too; its leak check is off like this program's.
const std::string kThumbnailer = std::string("ASAN_OPTIONS=detect_leaks=0 ") + QV_THUMBNAILER;

TEST(Thumbnailer, WritesThePngOfTheMiddleFrame) {
    const std::string out = FixtureDir() + "/thumb-" + std::to_string(::getpid()) + ".png";
    const std::string cmd = kThumbnailer + " -s 64 \"" + VideoFile() + "\" \"" + out + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const QImage png(QString::fromStdString(out));
    std::filesystem::remove(out);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), 64);
    EXPECT_EQ(png.height(), 48); // the 4:3 frame at full width, without the unpainted rows
    const QColor middle = png.pixelColor(32, 24);
    EXPECT_LT(middle.red(), 50);
    EXPECT_GT(middle.blue(), 200);

    // Not a video kind, or no picture: no file and a failing status.
    for (const std::string& input : {WavFile(), GarbageFile("garbage.avi")}) {
        const std::string refused = kThumbnailer + " -s 64 \"" + input + "\" \"" + out + "\"";
        EXPECT_NE(std::system(refused.c_str()), 0);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    EXPECT_NE(std::system((kThumbnailer + " -s 0 a b > /dev/null 2>&1").c_str()), 0);
}


// MP4 and MKV files get thumbnails by [FILEEXT] of the player's settings (on unless switched off);
// the settings are those of the plug-in the program was installed with ($QV_PLUGIN here).
TEST(Thumbnailer, TakesTheModernFormatsUnlessTheSettingsSwitchThemOff) {
    const std::string world = FixtureDir() + "/thumb-world-" + std::to_string(::getpid());
    std::filesystem::create_directories(world + "/plugin");
    std::filesystem::create_directories(world + "/config");
    std::ofstream(world + "/plugin/Quorvista.wlx") << "";
    const std::string env = "HOME=\"" + world + "\" XDG_CONFIG_HOME=\"" + world + "/config\" QV_PLUGIN=\"" + world +
                            "/plugin/Quorvista.wlx\" ";
    const std::string out = world + "/thumb.png";
    const auto thumbnail = [&](const std::string& input) {
        std::filesystem::remove(out);
        const std::string cmd = env + kThumbnailer + " -s 64 \"" + input + "\" \"" + out + "\"";
        return std::system(cmd.c_str()) == 0 && std::filesystem::exists(out);
    };
    for (const char* ext : {"mp4", "mkv", "webm"}) {
        SCOPED_TRACE(ext);
        ASSERT_TRUE(thumbnail(ModernFile(ext)));
        const QImage png(QString::fromStdString(out));
        EXPECT_EQ(png.width(), 64);
        EXPECT_EQ(png.height(), 48);
    }
    EXPECT_FALSE(thumbnail(ModernFile("flac"))); // taken, but there is no picture
    std::ofstream(world + "/plugin/Quorvista.ini") << "[FILEEXT]\nMP4=0\n";
    EXPECT_FALSE(thumbnail(ModernFile("mp4")));
    EXPECT_TRUE(thumbnail(ModernFile("mkv")));
    std::filesystem::remove_all(world);
}

// The file manager asks the thumbnailer for the types its entry lists; the program makes
// thumbnails of the player's video kind. Every type listed names such files, and every video
// extension the desktop has a type for is listed.
TEST(Thumbnailer, TheEntryListsTheTypesOfVideoFiles) {
    MimeDatabase mime;
    if (!mime.Load("/usr/share/mime")) GTEST_SKIP() << "no shared MIME database";
    std::ifstream entry(std::string(QV_TEST_SOURCE_DIR) + "/../src/tools/quorvista.thumbnailer");
    std::set<std::string> listed;
    for (std::string line; std::getline(entry, line);)
        if (line.rfind("MimeType=", 0) == 0) {
            std::stringstream types(line.substr(9));
            for (std::string type; std::getline(types, type, ';');)
                if (!type.empty()) listed.insert(mime.Canonical(type));
        }
    ASSERT_FALSE(listed.empty());
    for (const std::string& type : listed) {
        bool taken = false;
        for (const std::string& ext : mime.Extensions(type))
            taken = taken || PreviewCandidate("x." + ext, "");
        EXPECT_TRUE(taken) << type << " names no file the thumbnailer takes";
    }
    std::vector<std::string> videoExts = {"mp4", "mkv", "webm", "mov"}; // video by their streams
    for (const TMediaExtRow& row : kMediaExtensions)
        if (row.kind == mkVideo) videoExts.emplace_back(row.ext);
    for (std::string ext : videoExts) {
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        std::vector<std::string> types;
        for (const auto& [type, patterns] : mime.globs)
            if (std::find(patterns.begin(), patterns.end(), "*." + ext) != patterns.end())
                types.push_back(type);
        if (types.empty()) continue; // the desktop has no type for it
        const bool any =
            std::any_of(types.begin(), types.end(), [&](const std::string& t) { return listed.count(t); });
        EXPECT_TRUE(any) << "." << ext << " files get no thumbnail";
    }
}

} // namespace
} // namespace qv
