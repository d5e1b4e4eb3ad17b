// The settings dialog offscreen, driven with synthesized clicks and keys: its pages and tree,
// what a Cancel after touching every control writes (the remembered page alone) and what OK
// then reports, the key field, the mask fields, the OSD page, the previews and the settings lock.
// The font and colour dialogs are fakes that answer at once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "FakeShellDialogs.h"
#include "WidgetTestApp.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "controls/APIDialogs.h"
#include "controls/VxPanel.h"
#include "controls/XPControls.h"
#include "platform/IniFile.h"
#include "platform/StartLock.h"
#include "windows/dialogs/PlayerDialogs.h"
#include "windows/dialogs/QuorvistaSetts.h"
#include "windows/dialogs/SettsWidgets.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

// Font and colour dialogs that the user confirms with a look of the test's choosing.
class TFakeDialogs : public test::FakeShellDialogs {
public:
    TFontDesc font{"Courier", 14, fsBold, clRed};
    TColor color = 0x00FF00; // lime
    int asked = 0;

    bool ChooseFont(QWidget*, TFontDesc& f) override {
        ++asked;
        f = font;
        return true;
    }
    bool ChooseColor(QWidget*, TColor& c) override {
        ++asked;
        c = color;
        return true;
    }
};

// A click where the user clicks: on the box of a check box or radio button (a wide one takes no
// click beside its text), in the middle of a push button.
void Click(QAbstractButton* button) {
    // ASSERT inside a void helper returns from Click only; the calling test goes on.
    ASSERT_NE(button, nullptr);
    // Check boxes and radio buttons are clicked 6 px from their left edge, halfway down, which is
    // on the box itself.
    const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      box ? QPoint(6, button->height() / 2) : button->rect().center());
}

class SettingsDialog : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        ::setenv("XDG_RUNTIME_DIR", dir.dir("run").c_str(), 1);
        // Defaults first, then the file, so nothing left from an earlier test changes what is
        // loaded. The file bytes, the process settings and the command keys are kept so the Cancel
        // test can compare against them.
        ProcessSettings = TProcessSettings{};
        LoadSettings();
        loaded = Slurp(SettingsFile);
        processBefore = ProcessSettings;
        keysBefore = CommandKeys;
    }
    void TearDown() override {
        // Resetting here keeps values loaded from this test's file out of later tests.
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }
    // Two audio and two MIDI devices give the device combo boxes a second entry for the Down key
    // in TouchEveryControl to reach.
    static TSettsEnvironment Env() {
        TSettsEnvironment env;
        env.LauncherPresent = true;
        env.AudioDevices = {"Default", "Speakers"};
        env.MidiDevices = {"Synthesizer", "Port 1"};
        return env;
    }
    std::unique_ptr<TMediaSetts> Open() {
        auto dialog = std::make_unique<TMediaSetts>(nullptr, ProcessSettingsContext(), Env());
        // Shown, because the touch loop skips invisible buttons and synthesized clicks go to
        // widgets on screen.
        dialog->show();
        return dialog;
    }
    template <typename T> static T* Find(const QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QLatin1String(name));
        // EXPECT rather than ASSERT, so a wrong name is reported and nullptr returned; a caller
        // that dereferences it will crash.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void ShowPage(TMediaSetts& dialog, int page) {
        // Selects the tree node whose UserRole equals the page, then asserts that the page stack
        // followed the tree's current item.
        QTreeWidgetItemIterator it(dialog.Tree());
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == page) dialog.Tree()->setCurrentItem(*it);
        ASSERT_EQ(dialog.Pages()->currentIndex(), page);
    }
    // What a user can reach on each page, clicked, typed into or chosen once.
    void TouchEveryControl(TMediaSetts& dialog) {
        // Radio buttons are left out of the button loop and chosen one per group afterwards, and
        // the mask buttons are handled with their fields; every other visible, enabled button is
        // clicked once, which opens the fake font and colour dialogs.
        for (int page = 0; page < kSettsPageCount; ++page) {
            ShowPage(dialog, page);
            QWidget* shown = dialog.Pages()->currentWidget();
            for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
                if (!button->isVisible() || !button->isEnabled() || qobject_cast<QRadioButton*>(button))
                    continue;
                if (button->objectName().startsWith(QLatin1String("btEdMask"))) continue; // below
                Click(button);
            }
            // After the buttons: the OSD mode "None" disables the OSD page's.
            for (TRadioGroup* group : shown->findChildren<TRadioGroup*>())
                for (QRadioButton* item : group->findChildren<QRadioButton*>())
                    if (!item->isChecked() && item->isVisible()) {
                        Click(item);
                        break;
                    }
            for (QComboBox* combo : shown->findChildren<QComboBox*>())
                QTest::keyClick(combo, Qt::Key_Down);
            const std::pair<const char*, const char*> masks[] = {{"edTrayInfo", "btEdMask1"},
                                                                 {"edClipInfo", "btEdMask2"}};
            for (const auto& [field, plus] : masks) {
                auto* mask = shown->findChild<QLineEdit*>(QLatin1String(field));
                if (!mask) continue;
                // Types [title], then picks the fourth menu item; with OK, the OK test reads the
                // tray mask as the default followed by [title][channels].
                QTest::keyClicks(mask, "[title]");
                Click(shown->findChild<QPushButton*>(QLatin1String(plus)));
                // The action is triggered directly and the menu closed, so no popup is left open
                // when the next page is shown.
                dialog.MaskMenu()->actions().at(3)->trigger();
                dialog.MaskMenu()->close();
            }
            if (page == pgKeyboard) {
                // Row 2 is given Ctrl+5, which the OK test finds in the file as 90_KEY=53, 53
                // being the code of the 5 key, and its check box is ticked.
                auto* list = Find<QTreeWidget>(dialog, "KeyList");
                QTreeWidgetItem* line = list->topLevelItem(2);
                list->setCurrentItem(line);
                emit list->itemDoubleClicked(line, 0);
                QTest::keyClick(Find<QLineEdit>(dialog, "edKey"), Qt::Key_5, Qt::ControlModifier);
                Click(Find<QPushButton>(dialog, "btKeySet"));
                line->setCheckState(0, Qt::Checked);
            }
            if (page == pgListView) {
                // Selecting a second sample line is the list page's one remaining user action.
                auto* list = Find<QListWidget>(dialog, "SamplListBox");
                list->setCurrentRow(1);
            }
        }
    }

    std::string loaded;
    TProcessSettings processBefore;
    TCommandKeyTable keysBefore;
    TFakeDialogs fake;
    TDialogsOverride use{fake};
};

TEST_F(SettingsDialog, TheTreeHasOneNodePerPageInPageOrder) {
    // Walks the tree in pre-order, so each node's place in the walk must equal its page index, its
    // page's object name must match the page table, and its parent must match the table's Parent,
    // -1 for a top-level node.
    auto dialog = Open();
    EXPECT_EQ(dialog->objectName(), "MediaSetts");
    EXPECT_EQ(dialog->windowTitle(), "Quorvista");
    ASSERT_EQ(dialog->Pages()->count(), kSettsPageCount);
    int index = 0;
    for (QTreeWidgetItemIterator it(dialog->Tree()); *it; ++it, ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ((*it)->data(0, Qt::UserRole).toInt(), index) << "a node's place is its page";
        const TSettsPageDef& def = SettsPages()[static_cast<std::size_t>(index)];
        EXPECT_EQ(dialog->Pages()->widget(index)->objectName().toStdString(), def.Name);
        QTreeWidgetItem* parent = (*it)->parent();
        EXPECT_EQ(parent ? parent->data(0, Qt::UserRole).toInt() : -1, def.Parent);
    }
    EXPECT_EQ(index, kSettsPageCount);
    EXPECT_EQ(dialog->Tree()->topLevelItem(0)->child(0)->text(0), "OSD");
    EXPECT_EQ(dialog->Tree()->topLevelItem(2)->child(0)->text(0), "Keyboard");
}

TEST_F(SettingsDialog, ItOpensAtThePageShownWhenItWasLastClosed) {
    {
        auto dialog = Open();
        EXPECT_EQ(dialog->Pages()->currentIndex(), 0);
        // Cancel still records the page shown: pgEvents is stored as 9, and the next dialog opens
        // on it, with the tree's node selected.
        ShowPage(*dialog, pgEvents);
        EXPECT_EQ(dialog->Pages()->currentWidget()->objectName(), "pgEvents");
        dialog->reject();
    }
    EXPECT_EQ(ini::ReadValue(SettingsFile, "SETTS", "LAST"), "9");
    auto dialog = Open();
    EXPECT_EQ(dialog->Pages()->currentIndex(), pgEvents);
    EXPECT_EQ(dialog->Tree()->currentItem()->data(0, Qt::UserRole).toInt(), pgEvents);
}

TEST_F(SettingsDialog, CancelAfterTouchingEveryControlWritesOnlyTheRememberedPage) {
    // The file as the dialog must leave it: as loaded, with the last page shown (About).
    const std::string expectedFile = dir.file("expected.ini");
    WriteFileAtomic(expectedFile, loaded);
    ini::WriteString(expectedFile, "SETTS", "LAST", std::to_string(pgAbout));
    {
        auto dialog = Open();
        TouchEveryControl(*dialog);
        // 0x03FF sets ten bits, one per settings group, and at least 15 answers from the fake
        // dialogs mean the font and colour buttons were all reached.
        EXPECT_EQ(dialog->ChangedGroups(), 0x03FF) << "every group was touched";
        EXPECT_GE(fake.asked, 15) << "every font and colour button";
        // Escape in the tree cancels; the settings file must then match the expected file byte for
        // byte, and the process settings and command keys must be those loaded.
        QTest::keyClick(dialog->Tree(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_EQ(Slurp(SettingsFile), Slurp(expectedFile));
    EXPECT_EQ(ProcessSettings.ClipInfoMask, processBefore.ClipInfoMask);
    EXPECT_EQ(ProcessSettings.ListStyles[0].FontName, processBefore.ListStyles[0].FontName);
    EXPECT_EQ(ProcessSettings.TimeScale, processBefore.TimeScale);
    for (std::size_t i = 0; i < kCommandKeyCount; ++i) {
        EXPECT_EQ(CommandKeys[i].Key, keysBefore[i].Key) << i;
        EXPECT_EQ(CommandKeys[i].SystemKey, keysBefore[i].SystemKey) << i;
    }
}

TEST_F(SettingsDialog, OkAfterTouchingEveryControlWritesEveryGroup) {
    auto dialog = Open();
    TouchEveryControl(*dialog);
    Click(Find<QPushButton>(*dialog, "btOk"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ChangedGroups(), 0x03FF);
    // After OK each key below has a value in the file, and the fake font and the new Ctrl+5
    // binding are written out and taken into the process settings.
    for (const SettingKey* key : {&keys::M_SEEKFADE, &keys::DEV_AUDIO, &keys::I_ONSTART, &keys::TRAYINFOMASK,
                                  &keys::NOEXIT, &keys::MARKBAD, &keys::OSD_MODE, &keys::TIMESCALE})
        EXPECT_TRUE(ini::ReadValue(SettingsFile, key->Section, key->Name)) << key->Name;
    EXPECT_EQ(ini::ReadValue(SettingsFile, "DISPLAY", "FNT_NAME"), "Courier");
    EXPECT_EQ(ini::ReadValue(SettingsFile, "COMMANDS", "90_KEY"), "53");
    EXPECT_EQ(ini::ReadValue(SettingsFile, "COMMANDS", "90_SHK"), "1");
    EXPECT_EQ(ProcessSettings.TrayInfoMask, std::string(keys::DefaultInfoMask) + "[title][channels]");
    EXPECT_EQ(ProcessSettings.ListStyles[2].FontName, "Courier");
}

TEST_F(SettingsDialog, TheKeyFieldTakesKeysByTheRule) {
    const auto commands = ini::ReadSection(SettingsFile, "COMMANDS");
    auto dialog = Open();
    ShowPage(*dialog, pgKeyboard);
    auto* list = Find<QTreeWidget>(*dialog, "KeyList");
    auto* field = Find<QLineEdit>(*dialog, "edKey");
    auto* set = Find<QPushButton>(*dialog, "btKeySet");
    // 23 commands, with Exit on ESC first. Keys typed before the double click leave the field
    // empty.
    ASSERT_EQ(list->topLevelItemCount(), 23);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Exit");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "ESC");
    QTreeWidgetItem* settings = list->topLevelItem(2);
    list->setCurrentItem(settings);
    QTest::keyClick(field, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "") << "the field takes keys only after a double click";
    emit list->itemDoubleClicked(settings, 0);
    EXPECT_TRUE(Find<QPushButton>(*dialog, "btKeyClear")->isEnabled());

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
        bool settable;
    };
    // A bare digit and a key the code rejects, Ctrl+O, are shown but cannot be set; a modifier
    // alone shows nothing; Tab can be set; Enter cannot, being the full-screen key; Ctrl+5 can.
    const Case cases[] = {
        {Qt::Key_5, Qt::NoModifier, "5", false},           {Qt::Key_Control, Qt::ControlModifier, "", false},
        {Qt::Key_O, Qt::ControlModifier, "CTRL+O", false}, {Qt::Key_Tab, Qt::NoModifier, "TAB", true},
        {Qt::Key_Return, Qt::NoModifier, "ENTER", false}, // the full-screen key
        {Qt::Key_5, Qt::ControlModifier, "CTRL+5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(set->isEnabled(), c.settable);
        // Tab and Enter must be taken by the field, not move focus or accept the dialog.
        EXPECT_TRUE(dialog->isVisible()) << "Tab and Enter stay in the field";
    }
    Click(set);
    EXPECT_EQ(settings->text(1), "CTRL+5");
    EXPECT_TRUE(Find<QPushButton>(*dialog, "btKeyDefault")->isEnabled());

    // Escape from inside the key field cancels the whole dialog, so the COMMANDS section and
    // command 2's key stay as they were before the dialog opened.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog.reset();
    EXPECT_EQ(ini::ReadSection(SettingsFile, "COMMANDS"), commands) << "Cancel leaves the hot keys alone";
    EXPECT_EQ(CommandKeys[2].Key, 0);
}

TEST_F(SettingsDialog, MaskFieldsTakeEnterAndTheMenuItems) {
    auto dialog = Open();
    ShowPage(*dialog, pgInfos);
    auto* tray = Find<QLineEdit>(*dialog, "edTrayInfo");
    tray->clear();
    QTest::keyClicks(tray, "[title]");
    // Enter in a mask field adds a separator, giving [title]|, and leaves the dialog open.
    QTest::keyClick(tray, Qt::Key_Return);
    EXPECT_EQ(tray->text(), "[title]|");
    EXPECT_TRUE(dialog->isVisible());
    Click(Find<QPushButton>(*dialog, "btEdMask1"));
    // WaitFor polls for up to 2000 ms until the popup menu is shown.
    ASSERT_TRUE(WaitFor([&] { return dialog->MaskMenu()->isVisible(); }, 2000));
    const QList<QAction*> items = dialog->MaskMenu()->actions();
    // 26 items, each text a name, a tab and the token it inserts; the first appends [filename]
    // after the separator, and only the masks group is marked changed.
    ASSERT_EQ(items.size(), 26);
    EXPECT_EQ(items[0]->text(), "filename\t:[filename]");
    items[0]->trigger();
    dialog->MaskMenu()->close();
    EXPECT_EQ(tray->text(), "[title]|[filename]");
    EXPECT_EQ(dialog->Model().TrayMask(), "[title]|[filename]");
    EXPECT_EQ(dialog->ChangedGroups(), sgMasks);
    EXPECT_TRUE(Find<QCheckBox>(*dialog, "chkClipNoCap")->isChecked()) << "CLIPINFOCAP is 0: values only";
}

TEST_F(SettingsDialog, OsdModeNoneDisablesEveryOsdControl) {
    auto dialog = Open();
    ShowPage(*dialog, pgOSD);
    auto* mode = Find<TRadioGroup>(*dialog, "grOSDMode");
    // The loaded mode is item 2. Choosing item 0, None, disables both font buttons, both outline
    // colour buttons and both outline boxes, and hides the info preview; item 1 enables them
    // again.
    EXPECT_EQ(mode->ItemIndex(), 2);
    EXPECT_EQ(mode->title(), "Use OSD");
    const char* controls[] = {"btOSD_PosFont",   "btOSD_PosEdgingClr",   "chkOSD_PosEdging",
                              "btOSD_EventFont", "btOSD_EventEdgingClr", "chkOSD_EventEdging"};
    Click(mode->findChild<QRadioButton*>("item0"));
    for (const char* name : controls)
        EXPECT_FALSE(Find<QWidget>(*dialog, name)->isEnabled()) << name;
    EXPECT_FALSE(Find<QWidget>(*dialog, "dispOSDInfos")->isVisible());
    Click(mode->findChild<QRadioButton*>("item1"));
    for (const char* name : controls)
        EXPECT_TRUE(Find<QWidget>(*dialog, name)->isEnabled()) << name;
    EXPECT_EQ(dialog->ChangedGroups(), sgOsd);
}

bool Has(const QImage& image, QColor color, QRect area = {}) {
    // A null area means the whole image; bottom() and right() are inclusive, and colours must
    // match exactly, so blended edge pixels do not count.
    if (area.isNull()) area = image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) == color) return true;
    return false;
}

TEST_F(SettingsDialog, ThePreviewsShowTheLooksBeingEdited) {
    // Appended sections set the OSD outline to red and the display background to yellow, so the
    // previews show colours the defaults would not.
    WriteFileAtomic(SettingsFile,
                    loaded + "[OSD_0]\nSID_COLOR=clRed\nFNT_SIDE=1\n[DISPLAY]\nBKG_COLOR=clYellow\n");
    auto dialog = Open();
    ShowPage(*dialog, pgOSD);
    auto* osd = Find<TVxPanel>(*dialog, "dispOSDPos");
    EXPECT_TRUE(Has(Snapshot(*osd), Qt::red)) << "the outline in its colour";
    EXPECT_TRUE(Has(Snapshot(*osd), Qt::cyan)) << "the text in the font's colour";
    // Turning the outline off must remove the red from the preview.
    Click(Find<QCheckBox>(*dialog, "chkOSD_PosEdging"));
    EXPECT_FALSE(Has(Snapshot(*osd), Qt::red));

    ShowPage(*dialog, pgListView);
    auto* display = Find<TVxPanel>(*dialog, "sDisplayPanel");
    EXPECT_TRUE(Has(Snapshot(*display), Qt::yellow));

    auto* list = Find<TSampleListBox>(*dialog, "SamplListBox");
    list->clearSelection();
    // The fake colour dialog answers lime, which QColor reads as Qt::green, for the second
    // background button.
    Click(Find<QPushButton>(*dialog, "btBkg2")); // lime, the path column
    const QImage lines = Snapshot(*list->viewport());
    const TSampleListLook look = list->Look();
    // The one-pixel strip tested at Column2 + 1 is inside the path column only if that column is
    // wider than a few pixels, which this checks first.
    ASSERT_LT(look.Column2 + 2, look.Column3 - 10);
    EXPECT_TRUE(Has(lines, Qt::green, QRect(look.Column2 + 1, 0, 1, 10)));
    // Green must appear in the path column's top 10 rows and nowhere left of it.
    EXPECT_FALSE(Has(lines, Qt::green, QRect(0, 0, look.Column2, lines.height())));
    // Only the OSD edging click marked a group; the list's colour changes marked none.
    EXPECT_EQ(dialog->ChangedGroups(), sgOsd) << "the list's own colours mark nothing";
}

TEST_F(SettingsDialog, TheSettingsLockIsHeldWhileADialogIsOpen) {
    EXPECT_FALSE(SettingsDialogOpen());
    auto first = Open();
    EXPECT_TRUE(first->HoldsSettingsLock());
    EXPECT_TRUE(SettingsDialogOpen());
    // A second dialog (another player) opens too, and takes the lock over when the first goes.
    auto second = Open();
    EXPECT_FALSE(second->HoldsSettingsLock());
    first.reset();
    EXPECT_TRUE(WaitFor([&] { return second->HoldsSettingsLock(); }, 5000));
    EXPECT_TRUE(SettingsDialogOpen());
    second.reset();
    EXPECT_FALSE(SettingsDialogOpen());
}

// The window runs the dialog through TPlayerDialogs: the groups on OK, none on Cancel or when the
// window ends the dialog.
TEST_F(SettingsDialog, TheRunnerReportsTheChangedGroups) {
    TPlayerDialogs runner(nullptr, ProcessSettingsContext(), {}, [] { return Env(); });
    // singleShot(0) runs the action from inside the modal loop RunSettings starts; act is copied
    // into the lambda, while runner is captured by reference.
    const auto whileOpen = [&](std::function<void(TMediaSetts&)> act) {
        QTimer::singleShot(0, [&runner, act] {
            ASSERT_TRUE(runner.ModalRunning());
            act(*static_cast<TMediaSetts*>(runner.Running()));
        });
    };
    whileOpen([](TMediaSetts& d) {
        Click(d.findChild<QCheckBox*>("chkMarkedBad"));
        d.accept();
    });
    // A click then OK reports the list options group and writes MARKBAD as 0.
    EXPECT_EQ(runner.RunSettings(), std::optional<std::uint16_t>(sgListOptions));
    EXPECT_FALSE(runner.ModalRunning());
    EXPECT_EQ(ini::ReadValue(SettingsFile, "PLAYLIST", "MARKBAD"), "0");

    whileOpen([](TMediaSetts& d) { d.accept(); });
    // OK with nothing changed reports 0, not nullopt.
    EXPECT_EQ(runner.RunSettings(), std::optional<std::uint16_t>(0));

    whileOpen([&runner](TMediaSetts& d) {
        Click(d.findChild<QCheckBox*>("chkBeep"));
        // Ended by the window after a change, the dialog reports nullopt, writes no BEEP value and
        // releases the settings lock.
        runner.RejectModal();
    });
    EXPECT_EQ(runner.RunSettings(), std::nullopt);
    EXPECT_FALSE(SettingsDialogOpen());
    EXPECT_EQ(ini::ReadValue(SettingsFile, "EVENT_APP", "BEEP"), std::nullopt);
}

} // namespace
} // namespace qv
