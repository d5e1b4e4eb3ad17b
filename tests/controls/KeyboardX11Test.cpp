// Real key presses on an X server of the test's own (typed with xdotool into a focused Qt
// window) reach the command table as the virtual keys a user expects, on a US and a German
// keyboard layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include "TestSupport.h"
#include "WidgetTestApp.h"
#include "XvfbApplication.h"
#include "config/CommandKeys.h"
#include "controls/VirtualKeys.h"

namespace qv {
namespace {

// A window that records every key press as a virtual key; Tab and Enter included (a key field
// of the keyboard page takes them too).
class TKeyRecorder : public QWidget {
public:
    std::vector<TVirtualKey> keys;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            keys.push_back(VirtualKeyOf(*static_cast<QKeyEvent*>(e)));
            return true;
        }
        return QWidget::event(e);
    }
};

class KeyboardX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!test::HaveProgram("xdotool")) return;
        x11_.Start("keyboard_x11");
    }

    void SetUp() override {
        if (!x11_.Running()) GTEST_SKIP() << "no Xvfb or xdotool";
        window_.resize(200, 100);
        window_.show();
        ASSERT_TRUE(test::WaitFor([&] { return window_.isVisible() && window_.winId() != 0; }, 5000));
        Run("xdotool windowfocus --sync " + std::to_string(window_.winId()));
        window_.setFocus();
        test::WaitFor([] { return false; }, 100);
    }

    static void Run(const std::string& command) { x11_.Run(command); }

    // Types one xdotool key name and returns what the window recorded for it.
    TVirtualKey Press(const std::string& key) {
        window_.keys.clear();
        Run("xdotool key " + key);
        test::WaitFor(
            [&] {
                for (const TVirtualKey& k : window_.keys)
                    if (k.Key != 16 && k.Key != 17 && k.Key != 18) return true;
                return false;
            },
            3000);
        for (const TVirtualKey& k : window_.keys)
            if (k.Key != 16 && k.Key != 17 && k.Key != 18) return k; // past the modifiers' own presses
        return {};
    }

    static inline test::TXvfbApplication x11_;
    TKeyRecorder window_;
};

TEST_F(KeyboardX11, KeysOfAUsKeyboard) {
    Run("setxkbmap -layout us");
    struct Case {
        const char* typed;
        TVirtualKey key;
    };
    const Case cases[] = {
        {"a", {'A', 0}},
        {"shift+5", {'5', ssShift}},
        {"ctrl+o", {'O', ssCtrl}},
        {"ctrl+alt+Right", {39, ssCtrl | ssAlt}},
        {"KP_Add", {107, 0}},
        {"KP_Subtract", {109, 0}},
        {"KP_Enter", {13, 0}},
        {"minus", {189, 0}},
        {"shift+bracketleft", {219, ssShift}},
        {"F11", {122, 0}},
        {"Tab", {9, 0}},
        {"Return", {13, 0}},
        {"Escape", {27, 0}},
        {"XF86AudioPlay", {179, 0}},
        {"XF86AudioRaiseVolume", {175, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.typed), c.key) << c.typed;
}

TEST_F(KeyboardX11, DigitsAndLettersOfAGermanKeyboard) {
    Run("setxkbmap -layout de");
    struct Case {
        const char* typed;
        TVirtualKey key;
    };
    const Case cases[] = {
        {"shift+7", {'7', ssShift}}, // types "/"
        {"shift+0", {'0', ssShift}}, // types "="
        {"z", {'Z', 0}},             // where a US keyboard has Y
        {"y", {'Y', 0}},
        {"ssharp", {189, 0}}, // the key where a US keyboard has "-"
    };
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.typed), c.key) << c.typed;
    Run("setxkbmap -layout us");
}

} // namespace
} // namespace qv
