// Real key presses (xdotool on an X server of the test's own) into the key field of the settings
// dialog's keyboard page: the field records what the command table stores, takes Tab and Enter
// as keys, and Escape still cancels the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

#include "TestSupport.h"
#include "WidgetTestApp.h"
#include "XvfbApplication.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "windows/dialogs/QuorvistaSetts.h"

namespace qv {
namespace {

// Fixture sharing one Xvfb server across the whole suite; a test skips unless that server is
// running.
class SettingsKeysX11 : public test::ConfigWorld {
protected:
    static void SetUpTestSuite() {
        // Without xdotool the server is never started, so every SetUp below skips instead of
        // failing.
        if (!test::HaveProgram("xdotool")) return;
        if (x11_.Start("settings_keys_x11")) QApplication::setStyle(QStringLiteral("fusion"));
    }

    void SetUp() override {
        if (!x11_.Running()) GTEST_SKIP() << "no Xvfb or xdotool";
        ConfigWorld::SetUp();
        ::setenv("XDG_RUNTIME_DIR", dir.dir("run").c_str(), 1);
        // Settings are reset before loading, so the command table the field checks against comes
        // from this test's configuration and not from an earlier test.
        ProcessSettings = TProcessSettings{};
        LoadSettings();
        // Fixes the layout so that the key names typed below give the same keys whatever layout
        // the server started with.
        Run("setxkbmap -layout us");
    }
    void TearDown() override {
        ProcessSettings = TProcessSettings{};
        // ConfigWorld::TearDown runs only when the server runs, matching SetUp, which reaches
        // ConfigWorld::SetUp only in that case.
        if (x11_.Running()) ConfigWorld::TearDown();
    }

    static void Run(const std::string& command) { x11_.Run(command); }

    static inline test::TXvfbApplication x11_;
};

TEST_F(SettingsKeysX11, TheKeyFieldRecordsRealKeys) {
    auto dialog = std::make_unique<TMediaSetts>(nullptr, ProcessSettingsContext(), TSettsEnvironment{});
    dialog->show();
    ASSERT_TRUE(test::WaitFor([&] { return dialog->isVisible() && dialog->winId() != 0; }, 5000));
    dialog->Pages()->setCurrentIndex(pgKeyboard);
    auto* list = dialog->findChild<QTreeWidget*>("KeyList");
    auto* field = dialog->findChild<QLineEdit*>("edKey");
    auto* set = dialog->findChild<QPushButton*>("btKeySet");
    // The third top-level line, as with kSettings in the model test, so a key another command
    // holds shows in the field but leaves Set disabled.
    QTreeWidgetItem* settings = list->topLevelItem(2);
    list->setCurrentItem(settings);
    emit list->itemDoubleClicked(settings, 0);
    Run("xdotool windowfocus --sync " + std::to_string(dialog->winId()));
    field->setFocus();
    // A wait that never succeeds, used as a fixed 200 ms pause so focus settles before the first
    // key is typed.
    test::WaitFor([] { return false; }, 200);

    struct Case {
        const char* typed;
        const char* shown;
        bool settable;
    };
    // settable is false where another command already holds the key; the field still shows its
    // text.
    const Case cases[] = {
        {"shift+5", "SHIFT+5", true},
        {"KP_Add", "PLUS (numkey)", false}, // "Volume up" has it
        {"Tab", "TAB", true},
        {"Return", "ENTER", false}, // "Fullscreen" has it
        {"ctrl+alt+Right", "CTRL+ALT+RIGHT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied first so that the wait below sees only the text of this key.
        field->clear();
        Run(std::string("xdotool key ") + c.typed);
        EXPECT_TRUE(test::WaitFor([&] { return field->text() == QLatin1String(c.shown); }, 3000))
            << field->text().toStdString();
        EXPECT_EQ(set->isEnabled(), c.settable);
        // Tab must be recorded as a key instead of moving focus away.
        EXPECT_TRUE(field->hasFocus()) << "the key stays in the field";
        EXPECT_TRUE(dialog->isVisible());
    }
    // Typed with focus still in the field, Escape is not recorded but closes the dialog as
    // Rejected.
    Run("xdotool key Escape");
    EXPECT_TRUE(test::WaitFor([&] { return !dialog->isVisible(); }, 3000));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

} // namespace
} // namespace qv
