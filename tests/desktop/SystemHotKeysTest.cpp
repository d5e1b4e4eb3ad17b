// System-wide hot keys on a virtual X server of the test's own: keys typed with xdotool while
// another program's window has the focus, and another client that tries to grab the same keys
// to see whether ours still hold them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "XvfbServer.h"
#include "config/CommandKeys.h"
#include "desktop/GlobalHotKeys.h"
#include "desktop/SystemHotKeys.h"
#include "desktop/X11KeyTable.h"

namespace qv {
namespace {

using test::TXvfbServer;

// Polls pred until it holds or timeoutMs has passed, and returns which. Each round lets Qt run its
// pending events for up to 10 ms and then sleeps 5 ms. Hot-key callbacks arrive through that event
// loop, so a plain sleep would never see them.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Another program: a focused window that counts the key presses it receives, and grabs of its
// own to probe which keys are free.
class TOtherClient {
public:
    // Opens its own connection and makes a 100x100 window that listens only for key presses. It
    // maps the window, gives it the input focus and waits for the server to finish all of that.
    // Keys typed later then go to this window unless a grab takes them first.
    explicit TOtherClient(const std::string& display) {
        conn_ = xcb_connect(display.c_str(), nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
        root_ = screen->root;
        window_ = xcb_generate_id(conn_);
        const uint32_t values[] = {XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, values);
        xcb_map_window(conn_, window_);
        xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
        xcb_aux_sync();
        syms_ = xcb_key_symbols_alloc(conn_);
    }
    ~TOtherClient() {
        xcb_key_symbols_free(syms_);
        xcb_disconnect(conn_);
    }

    // Returns the first keycode the keyboard map gives for sym, or 0 when no key produces it; the
    // list from xcb is freed here.
    xcb_keycode_t Keycode(xcb_keysym_t sym) const {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms_, sym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }

    // Presses of keycode that reached the focused window since the last call.
    int PressesOf(xcb_keycode_t keycode) {
        // The round trip makes sure every press the server has already delivered is in the local
        // queue before the loop drains it.
        xcb_aux_sync();
        int n = 0;
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
            // Masking with 0x7f clears the high bit that marks events sent with SendEvent, so
            // those presses are counted as well.
            if ((e->response_type & 0x7f) == XCB_KEY_PRESS &&
                reinterpret_cast<xcb_key_press_event_t*>(e)->detail == keycode)
                ++n;
            std::free(e);
        }
        return n;
    }

    // Whether this client can grab keycode with mods (and each lock variant); what it took is
    // released again.
    bool CanGrab(xcb_keycode_t keycode, uint16_t mods) {
        bool all = true;
        // A grab holds only for the exact modifier state. Keys typed with Caps Lock (Lock) or with
        // Mod2 on carry those bits, so each combination is tried as a grab of its own.
        for (uint16_t lock : {uint16_t(0), uint16_t(XCB_MOD_MASK_LOCK), uint16_t(XCB_MOD_MASK_2),
                              uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
            // The checked request waits for the server's answer. An error means another client
            // already grabs this key with these modifiers. A grab that succeeds is released at
            // once, so probing never leaves this client holding a key.
            xcb_generic_error_t* error =
                xcb_request_check(conn_, xcb_grab_key_checked(conn_, 0, root_, mods | lock, keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error) {
                all = false;
                std::free(error);
            } else {
                xcb_ungrab_key(conn_, keycode, root_, mods | lock);
            }
        }
        // The ungrabs are done on the server before the next probe, or before the other backend
        // tries to grab again.
        xcb_aux_sync();
        return all;
    }

private:
    // Round trip: the reply to GetInputFocus comes only after the server has handled every earlier
    // request on this connection.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0, window_ = 0;
    xcb_key_symbols_t* syms_ = nullptr;
};

class SystemHotKeysX11 : public ::testing::Test {
protected:
    // Creates one QCoreApplication for the whole process, if none exists yet. argc and argv are
    // static because the application keeps referring to them after construction.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "hotkeys";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    // Skips when xdotool is missing or Xvfb cannot start. Each CommandKeys entry is reset and
    // given Code i + 1, so no test starts with a key left flagged by another.
    void SetUp() override {
        if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
        display_ = xvfb_.Start();
        if (display_.empty()) GTEST_SKIP() << "Xvfb cannot start";
        other_ = std::make_unique<TOtherClient>(display_);
        for (std::size_t i = 0; i < CommandKeys.size(); ++i) {
            CommandKeys[i] = TCommandKey{};
            CommandKeys[i].Code = static_cast<int>(i) + 1;
        }
    }
    void TearDown() override {
        for (TCommandKey& k : CommandKeys)
            k = TCommandKey{};
    }

    // Builds the xcb backend on the test's own display, and records every reported id in pressed_.
    std::unique_ptr<IGlobalHotKeys> Create() {
        auto keys = CreateGlobalHotKeys({"xcb", display_, false});
        keys->OnHotKey = [this](int id) { pressed_.push_back(id); };
        return keys;
    }
    // ASSERT in a void helper ends only this helper; the test goes on but is marked failed.
    void Type(const std::string& keys) {
        const std::string cmd = "DISPLAY=" + display_ + " xdotool key " + keys;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // Lets the backend read its events for a moment and returns the ids it reported.
    std::vector<int> Reported(std::size_t atLeast) {
        // Waits up to 3 s for atLeast reports, then 100 ms more, so extra or repeated reports show
        // up as a longer vector. With atLeast 0 only the 100 ms window remains, which is how tests
        // check that nothing was reported. The swap also empties pressed_ for the next call.
        WaitUntil([&] { return pressed_.size() >= atLeast; }, 3000);
        WaitUntil([] { return false; }, 100);
        std::vector<int> r;
        r.swap(pressed_);
        return r;
    }

    TXvfbServer xvfb_;
    std::string display_;
    std::unique_ptr<TOtherClient> other_;
    std::vector<int> pressed_;
};

// The X modifier bits the tests expect for ssCtrl | ssAlt.
constexpr uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

TEST_F(SystemHotKeysX11, AKeyTypedInAnotherWindowReachesTheCallbackWithAndWithoutLocks) {
    CommandKeys[6].Key = 'P';
    CommandKeys[6].Shift = ssCtrl | ssAlt;
    CommandKeys[6].SystemKey = 1;
    CommandKeys[7].Key = vk::F1 + 4; // a window key: never grabbed
    CommandKeys[7].Shift = 0;
    auto keys = Create();
    ASSERT_TRUE(keys->Available()) << keys->Reason();
    // Only entry 6 is flagged as a system key, so one key is registered, and its id is
    // kFirstHotKeyId plus the entry's index.
    EXPECT_EQ(RegisterSystemHotKeys(*keys), 1);
    EXPECT_EQ(CommandKeys[6].HotKeyId, kFirstHotKeyId + 6);
    EXPECT_EQ(CommandKeys[7].HotKeyId, 0);
    const xcb_keycode_t p = other_->Keycode('p');
    // Drains any earlier presses, so later counts start from zero.
    other_->PressesOf(p);

    Type("ctrl+alt+p");
    EXPECT_EQ(Reported(1), std::vector<int>{kFirstHotKeyId + 6});
    EXPECT_EQ(HotKeyEntryIndex(kFirstHotKeyId + 6), 6);
    // The grab takes the key before the focused window can see it.
    EXPECT_EQ(other_->PressesOf(p), 0) << "the focused window saw the hot key";

    // Each ctrl+alt+p is typed with a lock on, which is where the lock-variant grabs matter.
    Type("Num_Lock ctrl+alt+p Num_Lock Caps_Lock ctrl+alt+p Caps_Lock");
    EXPECT_EQ(Reported(2).size(), 2u);

    // Neither F5 nor a plain p is grabbed: nothing is reported, and the window gets the one p.
    Type("F5 p");
    EXPECT_TRUE(Reported(0).empty());
    EXPECT_EQ(other_->PressesOf(p), 1);
}

TEST_F(SystemHotKeysX11, RegisteringTwiceHoldsEachKeyOnceAndUnregisterFreesThemAll) {
    CommandKeys[0].Key = 'P';
    CommandKeys[0].Shift = ssCtrl | ssAlt;
    CommandKeys[0].SystemKey = 1;
    CommandKeys[1].Key = vk::MediaPlayPause;
    CommandKeys[1].SystemKey = 1;
    CommandKeys[2].Key = '7'; // by its place: the key under "7"
    CommandKeys[2].Shift = ssCtrl | ssAlt;
    CommandKeys[2].SystemKey = 1;
    auto keys = Create();
    ASSERT_TRUE(keys->Available()) << keys->Reason();
    EXPECT_EQ(RegisterSystemHotKeys(*keys), 3);
    // A second registration holds the same three keys and adds no duplicate grabs, so each key is
    // still held exactly once.
    EXPECT_EQ(RegisterSystemHotKeys(*keys), 3);
    const xcb_keycode_t p = other_->Keycode('p');
    const xcb_keycode_t play = other_->Keycode(0x1008ff14);
    ASSERT_NE(play, 0);
    EXPECT_FALSE(other_->CanGrab(p, kCtrlAlt));
    EXPECT_FALSE(other_->CanGrab(play, 0));
    EXPECT_FALSE(other_->CanGrab(16, kCtrlAlt));

    Type("ctrl+alt+p XF86AudioPlay ctrl+alt+7");
    EXPECT_EQ(Reported(3), (std::vector<int>{kFirstHotKeyId, kFirstHotKeyId + 1, kFirstHotKeyId + 2}));

    // Unregistering clears every entry's HotKeyId and releases every grab. After that, other
    // clients can take the keys and ctrl+alt+p reaches the focused window again.
    UnregisterSystemHotKeys(*keys);
    for (const TCommandKey& k : CommandKeys)
        EXPECT_EQ(k.HotKeyId, 0);
    EXPECT_TRUE(other_->CanGrab(p, kCtrlAlt));
    EXPECT_TRUE(other_->CanGrab(play, 0));
    EXPECT_TRUE(other_->CanGrab(16, kCtrlAlt));
    other_->PressesOf(p);
    Type("ctrl+alt+p");
    EXPECT_TRUE(Reported(0).empty());
    EXPECT_EQ(other_->PressesOf(p), 1);
}

TEST_F(SystemHotKeysX11, AnEntryNoLongerFlaggedIsReleasedAtTheNextRegistration) {
    CommandKeys[3].Key = 'K';
    CommandKeys[3].Shift = ssCtrl | ssAlt;
    CommandKeys[3].SystemKey = 1;
    auto keys = Create();
    RegisterSystemHotKeys(*keys);
    const xcb_keycode_t k = other_->Keycode('k');
    EXPECT_FALSE(other_->CanGrab(k, kCtrlAlt));
    CommandKeys[3].SystemKey = 0; // the user cleared the box in the settings dialog
    // Registration also releases entries that lost their flag, not only adding new ones.
    RegisterSystemHotKeys(*keys);
    EXPECT_EQ(CommandKeys[3].HotKeyId, 0);
    EXPECT_TRUE(other_->CanGrab(k, kCtrlAlt));
}

TEST_F(SystemHotKeysX11, TwoEntriesOnOneKeyShareItsGrab) {
    for (int i : {4, 5}) {
        CommandKeys[i].Key = 'J';
        CommandKeys[i].Shift = ssCtrl | ssAlt;
        CommandKeys[i].SystemKey = 1;
    }
    auto keys = Create();
    EXPECT_EQ(RegisterSystemHotKeys(*keys), 2);
    // Entries 4 and 5 share one grab on Ctrl+Alt+J. Dropping id +4 must keep the grab for id +5,
    // so only +5 is reported.
    keys->Unregister(kFirstHotKeyId + 4);
    const xcb_keycode_t j = other_->Keycode('j');
    EXPECT_FALSE(other_->CanGrab(j, kCtrlAlt)) << "the second entry lost its key with the first";
    Type("ctrl+alt+j");
    EXPECT_EQ(Reported(1), std::vector<int>{kFirstHotKeyId + 5});
}

TEST_F(SystemHotKeysX11, AKeyHeldByAnotherProgramIsRefusedAndStillRecorded) {
    // A second backend on the same display plays the other program, already holding Ctrl+Alt+H.
    auto holder = CreateGlobalHotKeys({"xcb", display_, false});
    ASSERT_TRUE(holder->Register(1, 'H', ssCtrl | ssAlt));
    CommandKeys[8].Key = 'H';
    CommandKeys[8].Shift = ssCtrl | ssAlt;
    CommandKeys[8].SystemKey = 1;
    auto keys = Create();
    // The grab is refused, so no key counts as registered. The entry still gets its HotKeyId,
    // while IsRegistered reports that the backend does not hold it.
    EXPECT_EQ(RegisterSystemHotKeys(*keys), 0);
    EXPECT_EQ(CommandKeys[8].HotKeyId, kFirstHotKeyId + 8);
    EXPECT_FALSE(keys->IsRegistered(kFirstHotKeyId + 8));
    holder.reset(); // going away releases its keys
    EXPECT_TRUE(other_->CanGrab(other_->Keycode('h'), kCtrlAlt));
}

TEST(GlobalHotKeys, AreNotAvailableOutsideX11) {
    // Four environments: a Wayland platform, xcb with a display but the third flag set, an
    // offscreen platform, and xcb without a display. In each one the backend is unavailable,
    // Register fails and Reason explains why.
    const THotKeyEnvironment cases[] = {
        {"wayland", "", true},
        {"xcb", ":0", true}, // XWayland
        {"offscreen", ":0", false},
        {"xcb", "", false},
    };
    for (const THotKeyEnvironment& env : cases) {
        auto keys = CreateGlobalHotKeys(env);
        EXPECT_FALSE(keys->Available()) << env.Platform;
        EXPECT_FALSE(keys->Register(kFirstHotKeyId, 'P', ssCtrl));
        EXPECT_FALSE(keys->Reason().empty());
    }
    // The Wayland case's reason names Wayland itself.
    EXPECT_NE(CreateGlobalHotKeys({"wayland", "", true})->Reason().find("Wayland"), std::string::npos);
}

} // namespace
} // namespace qv
