// The dialogs behind IDialogs: filter lists, the name a save dialog writes and its overwrite
// question, the folder chooser's two options, the font chooser's colour, and the progress window
// whose Cancel must be seen while the UI thread works.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <thread>

#include "FakeShellDialogs.h"
#include "TestSupport.h"
#include "WidgetTestApp.h"
#include "config/Language.h"
#include "controls/APIDialogs.h"
#include "controls/APIProgressDialog.h"
#include "controls/FontDialog.h"

namespace qv {
namespace {

using test::TempDir;

// Registering the WidgetApp environment gives the whole binary its Qt application before any
// widget is built.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new test::WidgetApp);

// Description and pattern texts alternate, separated by nulls. The explicit length keeps the
// embedded nulls inside the string.
const std::string kPictures("Windows bitmap\0*.bmp\0PNG image\0*.png\0All files\0*.*\0\0", 50);

TEST(FilterList, ParsesThePairsAndOffersBothLetterCases) {
    const std::vector<TFileFilter> filters = ParseFilterList(MediaOpenFilter());
    // MediaOpenFilter's list yields 20 pairs, and each has a description and at least one pattern.
    ASSERT_EQ(filters.size(), 20u);
    for (const TFileFilter& f : filters) {
        EXPECT_FALSE(f.Description.empty());
        EXPECT_FALSE(f.Patterns.empty()) << f.Description;
    }
    const std::vector<TFileFilter> pictures = ParseFilterList(kPictures);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].Patterns, std::vector<std::string>{"*.bmp"});
    // Each lower-case pattern gains its upper-case form. "*.*" has no letters and stays single.
    EXPECT_EQ(QtFilterList(pictures),
              (QStringList{"Windows bitmap (*.bmp *.BMP)", "PNG image (*.png *.PNG)", "All files (*.*)"}));
    // Patterns separated by "; " are split into separate entries.
    const std::vector<TFileFilter> two = ParseFilterList(std::string("Lists\0*.m3u; *.pls\0\0", 20));
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].Patterns, (std::vector<std::string>{"*.m3u", "*.pls"}));
    // Text without the closing nulls yields no filters.
    EXPECT_TRUE(ParseFilterList(std::string("no terminator", 13)).empty());
}

TEST(SaveName, TheChosenFilterDecidesTheExtension) {
    const std::vector<TFileFilter> f = ParseFilterList(kPictures);
    struct Case {
        const char* chosen;
        int filter; // 1-based, 0: none
        const char* ext;
        const char* written;
    };
    // An extension is added unless the name already ends in one the chosen filter lists, compared
    // without letter case. A.BMP stays as it is, x.BMP.txt gains .bmp, and a ".bmp" in a folder
    // name does not count. With "*.*" any existing extension stays, and the default is lower-cased
    // and added only when the name has none.
    const Case cases[] = {
        {"/shots/frame", 1, "BMP", "/shots/frame.bmp"},
        {"/shots/A.BMP", 1, "BMP", "/shots/A.BMP"},
        {"/shots/x.BMP.txt", 1, "BMP", "/shots/x.BMP.txt.bmp"},
        {"/a.bmp/frame", 1, "BMP", "/a.bmp/frame.bmp"},
        {"/shots/frame.png", 1, "BMP", "/shots/frame.png.bmp"},
        {"/shots/frame", 2, "BMP", "/shots/frame.png"},
        {"/shots/frame.PNG", 2, "BMP", "/shots/frame.PNG"},
        {"/shots/frame", 3, "BMP", "/shots/frame.bmp"},
        {"/shots/frame.jpg", 3, "BMP", "/shots/frame.jpg"},
        {"/shots/.hidden", 3, "", "/shots/.hidden"},
        {"/shots/frame", 0, "", "/shots/frame"},
    };
    for (const Case& c : cases) {
        // Case filters are 1-based, so each becomes an index into f, or null for 0.
        const TFileFilter* filter = c.filter ? &f[static_cast<std::size_t>(c.filter - 1)] : nullptr;
        EXPECT_EQ(SaveNameWithExtension(c.chosen, filter, c.ext), c.written)
            << c.chosen << " filter " << c.filter;
    }
}

// Qt's dialogs with the modal steps answered by the test.
class TScriptedDialogs : public TQtDialogs {
public:
    struct Answer {
        std::string name;
        int filter;
    };
    std::deque<Answer> names; // what the user types in the file dialog, in turn
    std::deque<bool> replace; // the answers to the overwrite question
    // proposed records the name each dialog opened with, and asked records each overwrite
    // question.
    std::vector<std::string> proposed, asked;

    // Answers are taken from replace in order, so a test must queue one answer for each question
    // it expects.
    bool AskYesNo(QWidget*, const QString& text) override {
        asked.push_back(text.toStdString());
        const bool yes = replace.front();
        replace.pop_front();
        return yes;
    }

protected:
    // Only the modal step is replaced. The call records the proposed name, and with no scripted
    // answer left it returns false, as Cancel would.
    bool RunSaveDialog(QWidget*, const std::vector<TFileFilter>&, std::string& name,
                       int& filterIndex) override {
        proposed.push_back(name);
        if (names.empty()) return false;
        name = names.front().name;
        filterIndex = names.front().filter;
        names.pop_front();
        return true;
    }
};

TEST(SaveFileDialog, AsksBeforeReplacingTheNameReallyWritten) {
    TempDir dir;
    const std::string existing = dir.write("frame.bmp");
    TScriptedDialogs d;
    // The first "frame" with filter 1 becomes frame.bmp, which exists, and the answer is no. The
    // dialog reopens on that name, the second "frame" is asked about again, and this time it is
    // accepted.
    d.names = {{dir.file("frame"), 1}, {dir.file("frame"), 1}, {dir.file("other"), 2}};
    d.replace = {false, true};
    std::string name = "clip_01_05";
    int filter = 1;
    ASSERT_TRUE(d.SaveFileDialog(nullptr, kPictures, "BMP", name, dir.path(), filter));
    EXPECT_EQ(name, existing);
    EXPECT_EQ(d.asked.size(), 2u);
    EXPECT_NE(d.asked[0].find(existing), std::string::npos);
    // The first proposal joins the starting folder with the caller's name.
    EXPECT_EQ(d.proposed[0], dir.file("clip_01_05"));
    EXPECT_EQ(d.proposed[1], existing) << "a refused name goes back to the dialog";

    // A new name asks nothing; the chosen filter comes back.
    std::string second = "x";
    filter = 1;
    d.names = {{dir.file("other"), 2}};
    ASSERT_TRUE(d.SaveFileDialog(nullptr, kPictures, "BMP", second, "", filter));
    EXPECT_EQ(second, dir.file("other.png"));
    EXPECT_EQ(filter, 2);
    // asked stays at 2 because other.png does not exist, so no question is put.
    EXPECT_EQ(d.asked.size(), 2u);
    EXPECT_EQ(d.proposed.back(), "x") << "an empty folder proposes the name alone";

    // Cancel leaves the caller's values.
    std::string kept = "kept";
    int keptFilter = 3;
    // names is empty, so RunSaveDialog returns false as Cancel would.
    EXPECT_FALSE(d.SaveFileDialog(nullptr, kPictures, "BMP", kept, dir.path(), keptFilter));
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(keptFilter, 3);
}

TEST(SaveFileDialog, ProposesTheFolderJoinedWithTheNameUncut) {
    TScriptedDialogs d;
    const std::string longName(300, 'n');
    std::string name = longName;
    int filter = 1;
    d.SaveFileDialog(nullptr, kPictures, "BMP", name, "/shots/", filter);
    ASSERT_EQ(d.proposed.size(), 1u);
    // A 300-character name must reach the dialog whole, after the folder.
    EXPECT_EQ(d.proposed[0], "/shots/" + longName);
}

TEST(FolderDialog, GivesTheOptionsBackOnlyWhenConfirmed) {
    TempDir dir;
    const std::string sub = dir.dir("music");
    struct Case {
        bool accept;
    };
    for (const bool accept : {false, true}) {
        auto dialog =
            TQtDialogs::MakeFolderDialog(nullptr, "Recursive", "Clear list", "Add folder", sub, false, true);
        auto* one = dialog->findChild<QCheckBox*>("check1");
        auto* two = dialog->findChild<QCheckBox*>("check2");
        ASSERT_TRUE(one && two);
        EXPECT_EQ(one->text(), "Recursive");
        EXPECT_FALSE(one->isChecked());
        EXPECT_TRUE(two->isChecked());
        dialog->show();
        one->click();
        // Clicking both boxes flips them, so acceptance must report c1 true and c2 false.
        two->click();
        std::string path = "unchanged";
        bool c1 = false, c2 = true;
        if (accept) {
            static_cast<QDialog&>(*dialog).accept(); // QFileDialog makes its override protected
            // ReadFolderDialog is called only after acceptance. A rejected dialog is checked by
            // its result alone.
            TQtDialogs::ReadFolderDialog(*dialog, path, c1, c2);
            EXPECT_EQ(path, sub);
            EXPECT_TRUE(c1);
            EXPECT_FALSE(c2);
        } else {
            dialog->reject();
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
        }
    }
    auto hidden = TQtDialogs::MakeFolderDialog(nullptr, "", "Only", "", dir.path(), false, false);
    // An empty label hides its check box.
    EXPECT_TRUE(hidden->findChild<QCheckBox*>("check1")->isHidden());
}

// A fake for the dialogs the windows open while the test looks.
class TFakeDialogs : public test::FakeShellDialogs {
public:
    TColor nextColor = 0x0000FF;
    bool ChooseColor(QWidget*, TColor& color) override {
        color = nextColor;
        return true;
    }
    // Builds a real progress window and counts it, so a test can tell how many were created.
    std::unique_ptr<IProgressWindow> CreateProgress(const QString& title) override {
        ++progressWindows;
        return std::make_unique<TProgressWindow>(title);
    }
    int progressWindows = 0;
};

TEST(ColorDialog, AColourLeftAloneKeepsItsText) {
    const QColor face = QApplication::palette().color(QPalette::Button);
    // A QColor equal to the palette value keeps the system colour code. A changed one becomes a
    // plain value with red in the low byte, so 0x10, 0x20, 0x30 gives 0x00302010.
    EXPECT_EQ(ChosenColor(clBtnFace, face), clBtnFace);
    EXPECT_EQ(ChosenColor(0x00336699, QColor(0x99, 0x66, 0x33)), 0x00336699u);
    EXPECT_EQ(ChosenColor(clBtnFace, QColor(0x10, 0x20, 0x30)), 0x00302010u);
}

TEST(FontChooser, ShowsTheFontAndGivesItBackWithTheChosenColour) {
    TFakeDialogs fake;
    // While use lives, dialog calls go to fake, so the colour button below answers with nextColor.
    TDialogsOverride use(fake);
    TFontDesc desc;
    desc.Name = "DejaVu Sans";
    desc.Size = 14;
    desc.Style = fsBold | fsItalic;
    desc.Color = 0x80000008; // a system colour stays one while untouched
    TFontChooser chooser(nullptr, desc);
    EXPECT_EQ(chooser.FontDialog()->currentFont().pointSize(), 14);
    EXPECT_TRUE(chooser.FontDialog()->currentFont().bold());
    TFontDesc back = chooser.Chosen();
    EXPECT_EQ(back.Color, desc.Color);
    EXPECT_EQ(back.Size, 14);
    EXPECT_EQ(back.Style, fsBold | fsItalic);

    QFont smaller = chooser.FontDialog()->currentFont();
    smaller.setPointSize(10);
    chooser.FontDialog()->setCurrentFont(smaller);
    // The click runs fake.ChooseColor, whose nextColor then shows up in Chosen.
    chooser.ColorButton()->click();
    back = chooser.Chosen();
    EXPECT_EQ(back.Size, 10);
    EXPECT_EQ(back.Color, fake.nextColor);
}

TEST(ProgressWindow, CancelIsSeenWhileTheUiThreadIsBusy) {
    TProgressWindow window("Quorvista");
    window.Start(nullptr, true, false, true, false);
    // The timer clicks Cancel after 100 ms. Since the loop never returns to Qt, the click can be
    // seen only through the events the window's own calls process.
    QTimer::singleShot(100, window.CancelButton(), &QPushButton::click);
    // Work that never returns to the event loop: only the window's own calls let events in.
    QElapsedTimer clock;
    clock.start();
    bool cancelled = false;
    int step = 0;
    while (!cancelled && clock.elapsed() < 5000) {
        window.SetLine(2, "/music/folder " + std::to_string(step));
        window.SetValue(static_cast<std::uint32_t>(step++), 1000000);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cancelled = window.HasUserCancelled();
    }
    EXPECT_TRUE(cancelled);
    // Staying well under the 5-second cap shows that the click was seen soon after it fired.
    EXPECT_LT(clock.elapsed(), 2000);
    window.Stop();
}

TEST(ProgressWindow, ShortensLongPathsInTheMiddleAndKeepsItsLines) {
    TProgressWindow window("Quorvista");
    window.Start(nullptr, false, true, true, false);
    const std::string path = "/home/user/" + std::string(400, 'x') + "/last-file.mp3";
    window.SetLine(3, path);
    window.SetLine(0, "never");
    window.SetLine(4, "never");
    const TElidedLabel* line = window.Line(3);
    EXPECT_EQ(line->FullText().toStdString(), path);
    EXPECT_TRUE(line->text().startsWith("/home/"));
    EXPECT_TRUE(line->text().endsWith("last-file.mp3"));
    // The shortened text keeps both ends, puts the ellipsis U+2026 in the middle, and fits the
    // label's width.
    EXPECT_TRUE(line->text().contains(QChar(0x2026)));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
    EXPECT_TRUE(window.Line(1)->FullText().isEmpty());
    EXPECT_TRUE(window.Line(2)->FullText().isEmpty());
    EXPECT_FALSE(window.Bar()->isVisible()) << "started without a bar";
    window.Stop();
}

TEST(ProgressWindow, TheAutomaticEstimateOwnsLineThree) {
    TProgressWindow window("Quorvista");
    // The last argument turns on the automatic estimate, which then refuses SetLine(3).
    window.Start(nullptr, false, false, true, true);
    window.SetLine(3, "mine");
    EXPECT_TRUE(window.Line(3)->FullText().isEmpty());
    window.SetValue(10, 40);
    EXPECT_TRUE(window.Bar()->isVisible());
    EXPECT_EQ(window.Bar()->maximum(), 40);
    EXPECT_EQ(window.Bar()->value(), 10);
    // The estimate comes from elapsed ms, done and total. 5000 ms for 10 of 40 is 500 ms each, and
    // the 30 left take 15 seconds. 60000 ms for 1 of 3 leaves 2 minutes. With nothing done there
    // is no text.
    EXPECT_EQ(RemainingTimeText(5000, 10, 40), "About 15 seconds remaining");
    EXPECT_EQ(RemainingTimeText(60000, 1, 3), "About 2 minutes remaining");
    EXPECT_EQ(RemainingTimeText(100, 0, 3), "");
    window.Stop();
}

TEST(ProgressCalls, DoNothingWithoutAWindowAndDriveTheOneThereIs) {
    // With no window open, the free calls do nothing and CurrentProgress is the null dialog.
    EXPECT_FALSE(ProgressCancelled());
    SetProgressLine(1, "nobody");
    SetProgressValue(1, 2);
    CloseProgress();
    EXPECT_EQ(&CurrentProgress(), &NullProgressDialog());

    TFakeDialogs fake;
    TDialogsOverride use(fake);
    ASSERT_TRUE(CreateProgress("Quorvista"));
    ASSERT_TRUE(CreateProgress("Quorvista")); // the first one goes
    EXPECT_EQ(fake.progressWindows, 2);
    StartProgress(nullptr, false, false, true, false);
    auto* window = dynamic_cast<TProgressWindow*>(&CurrentProgress());
    ASSERT_NE(window, nullptr);
    SetProgressLine(1, "Searching");
    EXPECT_EQ(window->Line(1)->FullText(), "Searching");
    EXPECT_FALSE(ProgressCancelled());
    window->CancelButton()->click();
    EXPECT_TRUE(ProgressCancelled());
    CloseProgress();
    // CloseProgress drops the window, so the earlier cancel no longer reports.
    EXPECT_FALSE(ProgressCancelled());
}

} // namespace
} // namespace qv
