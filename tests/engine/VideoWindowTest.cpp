// The picture of a video slot in a real X window: a virtual X server (Xvfb) of the test's own, a
// window made with xcb, the engine drawing into it through the sink's overlay interface, and the
// window's pixels read back from the server.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "EngineFixtures.h"
#include "XvfbServer.h"
#include "engine/GstInit.h"
#include "engine/MediaEngine.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

struct Rgb {
    int r, g, b;
};

// A top-level window with a black background on the virtual server.
class TWindow {
public:
    bool Create(const std::string& display, int width, int height) {
        conn_ = xcb_connect(display.c_str(), nullptr);
        if (!conn_ || xcb_connection_has_error(conn_)) return false;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
        if (!screen || screen->root_depth != 24) return false;
        id_ = xcb_generate_id(conn_);
        const uint32_t values[] = {screen->black_pixel};
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, id_, screen->root, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(conn_, id_);
        xcb_flush(conn_);
        width_ = width;
        height_ = height;
        return true;
    }
    ~TWindow() {
        if (conn_) xcb_disconnect(conn_);
    }
    TVideoWindow Id() const { return id_; }
    void Resize(int width, int height) {
        const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        xcb_configure_window(conn_, id_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(conn_);
        width_ = width;
        height_ = height;
    }

    // The window's pixels as the server holds them (32 bits a pixel: B, G, R, unused).
    bool Snapshot() {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            conn_,
            xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, id_, 0, 0, static_cast<uint16_t>(width_),
                          static_cast<uint16_t>(height_), ~0u),
            nullptr);
        if (!reply) return false;
        const uint8_t* data = xcb_get_image_data(reply);
        const int length = xcb_get_image_data_length(reply);
        pixels_.assign(data, data + length);
        free(reply);
        return length == width_ * height_ * 4;
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
        return {p[2], p[1], p[0]};
    }

private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t id_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 40 && std::abs(a.g - b.g) <= 40 && std::abs(a.b - b.b) <= 40;
}

std::string Text(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class VideoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = new TXvfbServer;
        display_ = xvfb_->Start();
        if (display_.empty()) return;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1); // the engine draws only where the owner has a display
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
        unsetenv("DISPLAY");
    }
    void SetUp() override {
        if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start here";
        ASSERT_TRUE(EnsureGStreamer());
    }

    struct Spot {
        int x, y;
        Rgb colour;
    };
    // Waits until every spot shows its colour; false (with what the window showed) when they do
    // not within the time.
    static ::testing::AssertionResult Shows(TWindow& window, const std::vector<Spot>& spots) {
        std::string seen;
        const bool ok = WaitUntil(
            [&] {
                if (!window.Snapshot()) return false;
                seen.clear();
                bool all = true;
                for (const Spot& s : spots) {
                    seen += " " + std::to_string(s.x) + "," + std::to_string(s.y) + ":" +
                            Text(window.At(s.x, s.y));
                    all = all && Near(window.At(s.x, s.y), s.colour);
                }
                return all;
            },
            10000); // a loaded machine draws with software OpenGL slowly
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window shows" << seen;
    }

    static TXvfbServer* xvfb_;
    static std::string display_;
};
TXvfbServer* VideoWindowTest::xvfb_ = nullptr;
std::string VideoWindowTest::display_;

constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlack{0, 0, 0};

// 30 s of green, 160x120 on screen, as square pixels and as 80x120 pixels twice as wide as high.
// Long enough to be still playing after every check of a slow machine: a stream kept at its end
// sends no frame that would carry a new size to a sink that does not scale (ximagesink).
std::string GreenFile(bool widePixels) {
    const std::string size =
        widePixels ? "width=80,height=120,pixel-aspect-ratio=2/1" : "width=160,height=120";
    return MakeWithGst(widePixels ? "green-wide.mkv" : "green.mkv",
                       "videotestsrc pattern=green num-buffers=750 ! video/x-raw,framerate=25/1," + size +
                           " ! jpegenc ! matroskamux ! filesink OUT");
}

// A 4:3 picture in a 320x120 window: letter box keeps it 160 wide in the middle with black
// borders; stretched and crop fill the window; letter box again brings the borders back; and in
// the window made tall the borders go above and below. The same
// playing and standing still (opened without playing: the first frame), with either sink the
// engine may choose (ximagesink does not scale by itself).
TEST_F(VideoWindowTest, FramesFillTheWindowByTheAspectMode) {
    const struct {
        const char* sink;
        bool play;
        bool widePixels;
    } cases[] = {{"glimagesink", true, false},
                 {"glimagesink", false, true},
                 {"ximagesink", true, true},
                 {"ximagesink", false, false}};
    const std::vector<Spot> letterBox = {
        {40, 60, kBlack}, {85, 60, kGreen}, {160, 60, kGreen}, {235, 60, kGreen}, {280, 60, kBlack}};
    const std::vector<Spot> filled = {
        {5, 60, kGreen}, {40, 60, kGreen}, {160, 60, kGreen}, {315, 60, kGreen}};
    // The window made 160x240: the picture 120 high in the middle.
    const std::vector<Spot> tallLetterBox = {
        {80, 30, kBlack}, {80, 65, kGreen}, {80, 120, kGreen}, {80, 175, kGreen}, {80, 210, kBlack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sink) + (c.play ? ", playing" : ", standing") +
                     (c.widePixels ? ", wide pixels" : ", square pixels"));
        GstElement* probe = gst_element_factory_make(c.sink, nullptr);
        ASSERT_NE(probe, nullptr) << c.sink << " is missing";
        gst_object_ref_sink(probe);
        const bool usable = gst_element_set_state(probe, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
        gst_element_set_state(probe, GST_STATE_NULL);
        gst_object_unref(probe);
        if (!usable) { // no OpenGL on this server: the engine would not choose the sink either
            std::printf("%s cannot start on this display; its cases are left out\n", c.sink);
            continue;
        }
        setenv("QV_VIDEO_SINK", c.sink, 1);
        TWindow window;
        ASSERT_TRUE(window.Create(display_, 320, 120));
        TMediaEngine engine(0, window.Id());
        engine.ForceNullAudio = true;
        engine.OnGetVideoRect = [](TVideoRect& rect) { rect = {0, 0, 320, 120}; };
        engine.OnComplete = [](bool& closeIt, int) { closeIt = false; }; // the last frame stays
        TVideoWindow videoWindow = 0;
        ASSERT_TRUE(engine.OpenMedia(GreenFile(c.widePixels), 0, c.play, videoWindow));
        EXPECT_EQ(videoWindow, window.Id());
        EXPECT_EQ(engine.IsPlaying(0), c.play);

        EXPECT_TRUE(Shows(window, letterBox));
        engine.SetAspectMode(0, amStretched);
        EXPECT_TRUE(Shows(window, filled));
        engine.SetAspectMode(0, amCrop);
        EXPECT_TRUE(Shows(window, filled));
        engine.SetAspectMode(0, amLetterBox);
        EXPECT_TRUE(Shows(window, letterBox));
        window.Resize(160, 240);
        engine.SetVideoRect(0, {0, 0, 160, 240});
        EXPECT_TRUE(Shows(window, tallLetterBox));
        EXPECT_TRUE(engine.IsOpened(0)); // no stream error closed it
        engine.CloseMedia(0);
    }
    unsetenv("QV_VIDEO_SINK");
}

} // namespace
} // namespace qv
