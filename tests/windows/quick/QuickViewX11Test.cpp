// The quick view on a real X server of the test's own: its video is drawn into a native child of
// the host's window (no window of its own), and however the host's window goes, no frame is
// drawn into a window that is gone. X errors are counted by a handler chained in front of Qt's
// (which passes them over silently, as the file manager's does).
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include <dirent.h>

#include "QuickViewFixture.h"
#include "XvfbApplication.h"
#include "engine/EngineFixtures.h"

// Last: Xlib's macros (Bool, Status ...) would break the headers above.
#include <X11/Xlib.h>

namespace qv {
namespace {

using namespace qv::test;

int g_xErrors = 0;
XErrorHandler g_qtHandler = nullptr;

int CountingHandler(Display* display, XErrorEvent* error) {
    ++g_xErrors;
    return g_qtHandler ? g_qtHandler(display, error) : 0;
}

class QuickViewX11 : public QuickViewWorld {
protected:
    static void SetUpTestSuite() {
        if (!x11_.Start("quick_view_x11", "800x600x24")) return;
        g_qtHandler = XSetErrorHandler(CountingHandler);
        xdisplay_ = XOpenDisplay(x11_.Display().c_str());
    }
    void SetUp() override {
        if (!x11_.Running() || !xdisplay_) GTEST_SKIP() << "no Xvfb";
        QuickViewWorld::SetUp();
        g_xErrors = 0;
    }

    // The top-level windows on the server (children of the root).
    static int TopLevelCount() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(xdisplay_, DefaultRootWindow(xdisplay_), &root, &parent, &children, &count);
        if (children) XFree(children);
        return static_cast<int>(count);
    }
    static int ThreadCount() {
        int n = 0;
        if (DIR* d = ::opendir("/proc/self/task")) {
            while (dirent* e = ::readdir(d))
                n += e->d_name[0] != '.';
            ::closedir(d);
        }
        return n;
    }
    // Lets the sink draw for a while with the event loop running.
    static void Run(int ms) { WaitFor([] { return false; }, ms); }

    static inline TXvfbApplication x11_;
    static inline Display* xdisplay_ = nullptr;
};

TEST_F(QuickViewX11, TheVideoIsDrawnInsideTheHostsWindow) {
    host->show();
    ASSERT_TRUE(WaitFor([this] { return host->windowHandle() && host->windowHandle()->isExposed(); }, 5000));
    const int topLevels = TopLevelCount();
    Open(ModernFile("mp4"));
    ASSERT_TRUE(WaitPlaying());
    EXPECT_EQ(form->Kind(), mkVideo);
    EXPECT_TRUE(WaitFor([this] { return form->Engine()->Position() > 500; }, 4000));
    EXPECT_EQ(TopLevelCount(), topLevels);
    // The surface is a native window whose parent chain ends in the host's window.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window w = static_cast<Window>(form->VideoSurface->winId());
    const Window top = static_cast<Window>(host->winId());
    while (w && w != top && XQueryTree(xdisplay_, w, &root, &parent, &children, &count)) {
        if (children) XFree(children);
        w = parent == root ? 0 : parent;
    }
    EXPECT_EQ(w, top);
    form->StopVideo();
    delete form;
    Run(200);
    EXPECT_EQ(g_xErrors, 0);
}

// The host's window may go in any order: its native windows destroyed while the quick view lives
// on (a window manager closing the file manager), the panel deleted with the quick view in it, or
// the quick view closed first. The sink never draws into a window that is gone.
TEST_F(QuickViewX11, NoFrameIsDrawnIntoAWindowThatIsGone) {
    struct Case {
        const char* name;
        std::function<void()> takeDown;
    } const cases[] = {
        {"the host's native windows go first",
         [this] {
             host->windowHandle()->destroy();
             Run(400); // frames would keep coming meanwhile
             delete host;
             host = nullptr;
         }},
        {"the panel is deleted with the quick view", [this] { delete host; host = nullptr; }},
        {"the quick view is closed first",
         [this] {
             form->StopVideo();
             delete form;
             Run(200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!host) {
            host = new QWidget;
            host->resize(420, 320);
        }
        stopped = 0;
        g_xErrors = 0;
        Open(VideoFile());
        ASSERT_TRUE(WaitPlaying());
        Run(300);
        c.takeDown();
        Run(300);
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(g_xErrors, 0);
    }
}

// Moving the cursor through the file list closes the quick view and opens a new one, in the same
// moment, again and again: nothing of the old ones stays behind.
TEST_F(QuickViewX11, QuickSwapsLeaveNothingBehind) {
    host->show();
    Open(VideoFile());
    ASSERT_TRUE(WaitPlaying());
    form->StopVideo();
    delete form;
    Run(300);
    const int threads = ThreadCount();
    for (int i = 0; i < 20; ++i) {
        Open(i % 2 ? VideoFile() : ModernFile("mkv"));
        Run(100);
        form->StopVideo();
        delete form;
    }
    Run(1000);
    EXPECT_LE(ThreadCount(), threads + 2);
    EXPECT_TRUE(host->findChildren<TAShowQuiqForm*>().isEmpty());
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(xdisplay_, static_cast<Window>(host->winId()), &root, &parent, &children, &count);
    if (children) XFree(children);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(g_xErrors, 0);
}

} // namespace
} // namespace qv
