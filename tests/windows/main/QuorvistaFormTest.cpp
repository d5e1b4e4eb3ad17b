// The main window as a whole, offscreen, over an engine that plays nothing (FakeEngine.h): what
// its creation and its close keep, keys, the wheel and mouse presses reaching their commands
// through the menus and the key table, keys while a tag field has the focus, requests from other
// processes served while a dialog runs, the language menu and the names a screen reader reads.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <future>
#include <sys/stat.h>
#include <thread>

#include "FakeEngine.h"
#include "FakeShellDialogs.h"
#include "MainWindowWorld.h"
#include "WidgetTestApp.h"
#include "WindowFakes.h"
#include "config/CommandKeys.h"
#include "config/ConfigFixture.h"
#include "config/Language.h"
#include "config/PluginSettPath.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"
#include "controls/APIDialogs.h"
#include "controls/vxButton.h"
#include "platform/CommandChannel.h"
#include "platform/IniFile.h"
#include "playlist/PlaylistFiles.h"
#include "windows/main/CommandEndpoint.h"
#include "windows/main/FormLayout.h"
#include "windows/main/MainDialogs.h"
#include "windows/main/MainMenus.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/RemotePanel.h"
#include "windows/main/SettingsGroups.h"

namespace qv {
namespace {

using namespace qv::test;

// Registered during static initialisation so gtest sets this environment up before any test of the
// file runs and tears it down after the last one. gtest owns the pointer; the constant exists only
// so that the call runs.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

// The desktop's dialogs as the window asks them: nothing is chosen, the open dialogs are counted.
class OpenCountingDialogs : public FakeShellDialogs {
public:
    // Counts each time the window asks for the open dialog. Ctrl+O should raise it to 1 in the key
    // table test, and it must stay 0 while a tag field has the focus.
    int opens = 0;
    // Returns false after counting, so the window's open command ends with no file chosen and
    // playback is left as it was.
    bool OpenFileDialog(QWidget*, const std::string&, const std::string&, std::string&, const std::string&,
                        int&) override {
        ++opens;
        return false;
    }
};

// A tag field: what reaches it is what the user typed into it.
class TagField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // The key code of every press that reaches the field. Each case clears it first, so non-empty
    // means that case's key got through.
    std::vector<int> keys;

protected:
    // Records the key and then forwards it to QLineEdit, so typed characters still land in the
    // text that the tag test checks at the end.
    void keyPressEvent(QKeyEvent* e) override {
        keys.push_back(e->key());
        QLineEdit::keyPressEvent(e);
    }
};

// Each test builds one window with Start, over the fakes and the settings of MainWindowWorld;
// helpers below send events the way Qt would deliver them.
class FormTest : public MainWindowWorld {
protected:
    // The window as the stand-alone start-up leaves it, over a fake engine.
    void Start(bool completeStartup = true, TSettingsContext& settings = ProcessSettingsContext()) {
        // Handed to BuildForm as beforeSettings. It counts OnFinished calls and makes every file
        // report one audio stream of 61 seconds, so the media files written by Play can be empty.
        const auto hooks = [this] {
            form->OnFinished = [this] { ++finished; };
            form->List().CollectInfo = [](TMediaInfoRec& rec, const std::string&) {
                rec.StreamCount = 1;
                rec.Streams[0].Kind = skAudio;
                rec.Streams[0].Duration = 61.0;
                return true;
            };
        };
        BuildForm({.completeStartup = completeStartup, .settings = &settings, .beforeSettings = hooks});
        form->show();
        // Keys sent through KeyTarget only reach the focused widget if the window is active.
        // Activation offscreen may not be immediate, so the helper waits up to 2000 ms for it. The
        // result of that wait is not checked.
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        WaitFor([this] { return QApplication::activeWindow() == form.get(); }, 2000);
    }
    // A media file in the test's folder, played as a second launcher would hand it over.
    std::string Play(const std::string& name) {
        // The file only has to exist; what it holds comes from the CollectInfo hook set in Start.
        const std::string path = dir.write("media/" + name);
        EXPECT_TRUE(form->ExecCommand(cmPlayFile, 0, path)) << name;
        // The fades that follow the open run from the event loop.
        EXPECT_TRUE(WaitFor([this] { return !form->Playback().FadesPending(); }, 2000));
        return path;
    }

    // Sends to the focused widget as Qt's dispatch would, and falls back to the form when nothing
    // has the focus.
    QWidget* KeyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : form.get();
    }
    // repeat marks an auto-repeat press. text is the character a key types and is empty for keys
    // that type nothing; QLineEdit inserts only that text.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false,
             const QString& text = {}) {
        QKeyEvent e(type, key, mods, text, repeat);
        QApplication::sendEvent(KeyTarget(), &e);
    }
    void Click(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        Key(QEvent::KeyPress, key, mods, false, text);
        Key(QEvent::KeyRelease, key, mods, false, text);
    }
    // Looks the widget up by object name anywhere under the form and returns nullptr when none
    // matches, which the callers assert on.
    template <typename W> W* Find(const char* name) const {
        return form->findChild<W*>(QString::fromLatin1(name));
    }
    // The button's Tag holds the command a click would run. It is cmPause while the file plays and
    // cmPlay while it is paused, as the Space presses in the key table test show.
    int PlayButtonTag() const { return form->Remote().bt_PlayPause->property("Tag").toInt(); }
    // Reads straight from the settings file, so only values already written to disk count. It
    // returns nullopt when the key was never written.
    std::optional<std::string> Stored(const SettingKey& key) const {
        return ini::ReadValue(SettingsFile, key.Section, key.Name);
    }
    // A whole-line match against the fake engine's log, so "seek 0 5" does not match a line such
    // as "seek 0 50".
    bool SeekLogged(const std::string& line) const {
        return std::find(engine->log.begin(), engine->log.end(), line) != engine->log.end();
    }

    // shellOverride is declared after shell, so it is destroyed first and never refers to a
    // dialogs object that is already gone.
    OpenCountingDialogs shell;
    TDialogsOverride shellOverride{shell};
    int finished = 0;
};

TEST_F(FormTest, CreationReadsItsSettingsAndTheCloseKeepsWhatTheWindowKeeps) {
    // Written before Start so that the window's creation has them to read.
    WriteInt(keys::VOLUME, 35);
    WriteInt(keys::TOOLS_DEF, 2);
    Start();
    EXPECT_EQ(Find<QLabel>("VolumePanel")->text(), "volume 35%");
    EXPECT_EQ(form->State().DefaultToolMode, 2);
    const std::string a = Play("a.mp3");
    const std::string b = Play("b.ogg");
    // One keypad plus takes the volume from 35 to 36, the value the close must write.
    Click(Qt::Key_Plus, Qt::KeypadModifier);
    // Gives the close a known size to keep, which becomes 700 and 450 in the table below.
    form->resize(700, 450);

    ASSERT_TRUE(form->ExecCommand(cmExit, 0));
    EXPECT_TRUE(form->Closed());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(finished, 1);
    // The engine is gone as soon as ExecCommand(cmExit) returns, while the form object still
    // exists.
    EXPECT_EQ(form->Engine(), nullptr); // stopped with the close, not when the widget goes
    EXPECT_NE(std::find(log.begin(), log.end(), "Window.ClearPlayerWnd"), log.end());

    // What the close must have written to disk. The volume comes from the keypad plus, the size
    // from the resize, and the default tool mode is the 2 read at creation.
    const std::pair<SettingKey, std::string> written[] = {
        {keys::VOLUME, "36"},      {keys::INT_SZ_W, "700"},   {keys::INT_SZ_H, "450"},
        {keys::TOOLS_DEF, "2"},    {keys::TOOLS_SZ_W, "313"}, {keys::VIEWMODE_REM, "1"},
        {keys::VIEWMODE_TOL, "1"}, {keys::READONLY, "1"},     {keys::SHOWONVIDEO, "1"},
        {keys::ARATIO, "1"},       {keys::EXPANDIT, "1"},
    };
    for (const auto& [key, value] : written)
        EXPECT_EQ(Stored(key), value) << key.Name;
    // The test never sets a position, so for these keys only the fact that one was written is
    // checked.
    EXPECT_TRUE(Stored(keys::INT_SZ_X).has_value());
    EXPECT_TRUE(Stored(keys::INT_SZ_Y).has_value());
    // The default playlist holds one line per played file, in play order. Comparing the path plus
    // one character checks that each line starts with the exact path followed by the "|"
    // separator.
    const std::vector<std::string> lines = SplitLines(Slurp(DefaultPlaylistFile));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, a.size() + 1), a + "|");
    EXPECT_EQ(lines[1].substr(0, b.size() + 1), b + "|");
    // Nothing answers once the close began.
    EXPECT_FALSE(form->ExecCommand(cmPlay, 0));
}

TEST_F(FormTest, AWindowWhoseStartUpNeverEndedKeepsNothing) {
    const std::string kept = "/elsewhere/x.mp3|x|12\r\n";
    // A playlist seeded on disk. If it is byte for byte unchanged after the reset, the window
    // never rewrote it.
    CreateDirs(ParentDir(DefaultPlaylistFile));
    WriteFileAtomic(DefaultPlaylistFile, kept);
    Start(false);
    Play("a.mp3");
    // Destroying the form without cmExit skips the close. Since start-up never completed, neither
    // the playlist nor the settings may be written.
    form.reset(); // deleted without its close, as after a failed start
    EXPECT_EQ(Slurp(DefaultPlaylistFile), kept);
    EXPECT_FALSE(Stored(keys::VOLUME).has_value());
    EXPECT_FALSE(Stored(keys::INT_SZ_W).has_value());
}

// A second player of the process (or a test) gives its window a settings context of its own: the
// window reads, plays with and keeps only that, and the process's settings stay as they were.
TEST_F(FormTest, AWindowOnASettingsContextOfItsOwnLeavesTheProcessSettingsAlone) {
    WriteInt(keys::VOLUME, 70);
    // Snapshots taken after the write of 70, so the later comparisons cover that value as well.
    const std::string processFile = Slurp(SettingsFile);
    const TProcessSettings processValues = ProcessSettings;
    const TCommandKeyTable processKeys = CommandKeys;

    // Every path of the context points under own/. Its language file gives entry 2000 as
    // "loudness", which is how the volume label at the check below proves that the window reads
    // this file.
    TSettingsContext own;
    own.Paths.PluginDir = plugin;
    own.Paths.SettingsDir = dir.file("own/");
    own.Paths.SettingsFile = dir.file("own/Quorvista.ini");
    own.Paths.LanguageFile = dir.write("own/Quorvista.lng", "[Own]\n2000=loudness\n");
    own.Paths.DefaultPlaylistFile = dir.file("own/quorvista.crv");
    own.LanguageName = "Own";
    own.Values.Beep = false;
    // Copied before the process table is emptied, so only this copy can map keys to commands. The
    // process table is put back after the exit.
    own.Keys = processKeys;
    own.WriteInt(keys::VOLUME, 35);
    // Keys reach their commands through the window's own table only.
    CommandKeys = TCommandKeyTable{};

    Start(true, own);
    EXPECT_EQ(own.Values.Volume, 35);
    EXPECT_EQ(Find<QLabel>("VolumePanel")->text(), "loudness 35%");
    Play("a.mp3");
    // The fake engine logs the volume a file is opened at; it must be the context's 35, not the
    // process's 70.
    EXPECT_TRUE(SeekLogged("volume 0 35")) << "the file plays at the context's volume";
    Click(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(own.Values.Volume, 36);
    form->resize(700, 450);
    ASSERT_TRUE(form->ExecCommand(cmExit, 0));
    CommandKeys = processKeys;

    // Read from the context's own settings file: 36 after the one keypad plus, the resized size,
    // and the tool mode it kept.
    const std::pair<SettingKey, std::string> written[] = {
        {keys::VOLUME, "36"}, {keys::INT_SZ_W, "700"}, {keys::INT_SZ_H, "450"}, {keys::TOOLS_DEF, "1"}};
    for (const auto& [key, value] : written)
        EXPECT_EQ(ini::ReadValue(own.Paths.SettingsFile, key.Section, key.Name), value) << key.Name;
    EXPECT_TRUE(FileExists(own.Paths.DefaultPlaylistFile));
    // The process file, the process playlist and the process volume all still match what they were
    // before the window started.
    EXPECT_EQ(Slurp(SettingsFile), processFile);
    EXPECT_FALSE(FileExists(DefaultPlaylistFile));
    EXPECT_EQ(ProcessSettings.Volume, processValues.Volume);
}

TEST_F(FormTest, KeysReachTheirCommandsThroughTheMenusAndTheKeyTable) {
    Start();
    Play("a.mp3");
    ASSERT_EQ(PlayButtonTag(), cmPause);

    Click(Qt::Key_Space); // play/pause
    EXPECT_EQ(PlayButtonTag(), cmPlay);
    EXPECT_FALSE(engine->IsPlaying(0));
    Click(Qt::Key_Space);
    EXPECT_EQ(PlayButtonTag(), cmPause);
    EXPECT_TRUE(engine->IsPlaying(0));

    // The cases run in order and each depends on the last. Plus takes the volume to 81 and minus
    // back to 80, the value the panel shows after the loop.
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        std::function<bool()> done;
    } cases[] = {
        {"keypad plus: volume up", Qt::Key_Plus, Qt::KeypadModifier,
         [] { return ProcessSettings.Volume == 81; }},
        {"keypad minus: volume down", Qt::Key_Minus, Qt::KeypadModifier,
         [] { return ProcessSettings.Volume == 80; }},
        {"M: mute", Qt::Key_M, Qt::NoModifier, [this] { return form->State().Streams[0].Muted; }},
        {"Ctrl+O: the open dialog", Qt::Key_O, Qt::ControlModifier, [this] { return shell.opens == 1; }},
        {"Ctrl+T: stay on top", Qt::Key_T, Qt::ControlModifier,
         [this] { return form->Layout().IsStayOnTop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(c.key, c.mods);
        EXPECT_TRUE(c.done());
    }
    EXPECT_EQ(Find<QLabel>("VolumePanel")->text(), "volume 80%");

    // A viewer mode key does nothing while no viewer of the file manager waits.
    Click(Qt::Key_3);
    // Without host.lister set, no viewer is waiting, so key 3 gives nothing back and the window
    // stays open.
    EXPECT_TRUE(host.released.empty());
    EXPECT_FALSE(form->Closed());

    Click(Qt::Key_Escape); // Exit
    EXPECT_TRUE(form->Closed());
}

TEST_F(FormTest, ViewerModeKeysGiveTheViewerBackOrCloseThePlayer) {
    host.lister = true;
    Start();
    // With CloseOnViewChange off, the key only gives its mode back; with it on, the next key also
    // closes the player.
    form->State().CloseOnViewChange = false;
    Click(Qt::Key_3);
    EXPECT_EQ(host.released, std::vector<int>{3});
    EXPECT_FALSE(form->Closed());
    form->State().CloseOnViewChange = true;
    Click(Qt::Key_5);
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(host.released, (std::vector<int>{3, 5})); // given back when the window went
}

TEST_F(FormTest, AHeldSeekKeySeeksOnceAfterItsRelease) {
    Start();
    Play("a.mp3");
    engine->log.clear();
    // One press and four auto-repeats leave SeekPercent at 5 while the key is still held.
    Key(QEvent::KeyPress, Qt::Key_Right);
    for (int i = 0; i < 4; ++i) // auto-repeat
        Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    EXPECT_EQ(form->State().SeekPercent, 5);
    // Always false, so this just runs the event loop for 500 ms; any seek that was due while the
    // key is held would be logged by then.
    WaitFor([] { return false; }, 500);
    EXPECT_FALSE(SeekLogged("seek 0 5")); // still held
    Key(QEvent::KeyRelease, Qt::Key_Right);
    // The release sends a single seek to 5. The count below shows that the held presses added no
    // seeks of their own.
    EXPECT_TRUE(WaitFor([this] { return SeekLogged("seek 0 5"); }, 2000));
    EXPECT_EQ(std::count_if(engine->log.begin(), engine->log.end(),
                            [](const std::string& l) { return l.rfind("seek", 0) == 0; }),
              1);

    // Left at the start stays at the start.
    form->State().SeekPercent = 0;
    // The percent is clamped at 0 rather than going negative.
    Click(Qt::Key_Left);
    EXPECT_EQ(form->State().SeekPercent, 0);
}

TEST_F(FormTest, ATagFieldWithTheFocusTakesItsKeysAndDropsTheOthers) {
    // F5 shows the playlist here: a function key as a menu shortcut.
    for (TCommandKey& e : CommandKeys)
        if (e.Code == cmShowPlaylist) e.Key = 116;
    // Started after the key table change so that the window's menus are built with the function
    // key as a shortcut.
    Start();
    Play("a.mp3");
    form->Layout().SetToolMode(tmTagEditor);
    // Parented to the tag group, so it is deleted along with the window.
    auto* field = new TagField(Find<QWidget>("gropAviTag"));
    field->show();
    field->setFocus();
    ASSERT_TRUE(WaitFor([field] { return field->hasFocus(); }, 2000));

    // reachesField says whether the press got to the field at all. The Ctrl+O and letter cases
    // share a key and differ only in modifier and text.
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        bool reachesField;
    } cases[] = {
        {"Ctrl+O goes to the field, no dialog opens", Qt::Key_O, Qt::ControlModifier, {}, true},
        {"a letter is typed", Qt::Key_O, Qt::NoModifier, "o", true},
        {"Escape (Exit) is dropped", Qt::Key_Escape, Qt::NoModifier, {}, false},
        {"F5 (show playlist) is dropped", Qt::Key_F5, Qt::NoModifier, {}, false},
        {"Space goes to the field, the player keeps playing", Qt::Key_Space, Qt::NoModifier, " ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->keys.clear();
        Click(c.key, c.mods, c.text);
        EXPECT_EQ(!field->keys.empty(), c.reachesField);
    }
    // Only "o" and the space typed text; Ctrl+O reached the field but inserted nothing.
    EXPECT_EQ(field->text(), "o ");
    EXPECT_EQ(shell.opens, 0);
    EXPECT_FALSE(form->Closed());
    EXPECT_EQ(form->State().ToolMode, tmTagEditor);
    EXPECT_TRUE(engine->IsPlaying(0));
}

TEST_F(FormTest, TheWheelAndMousePressesOnTheVideo) {
    Start();
    Play("clip.avi"); // a video: the remote panel and full screen may change
    QWidget* video = Find<QWidget>("a_pnl_Main");
    // Sends a synthetic press straight to the video widget. For a double click's second press, Qt
    // delivers a MouseButtonDblClick event rather than another press.
    const auto press = [video](Qt::MouseButton button, QEvent::Type type = QEvent::MouseButtonPress,
                               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(20, 20), button, button, mods);
        QApplication::sendEvent(video, &e);
    };
    // Qt counts 120 angle-delta units as one wheel notch, so 240 is two notches and each -60 is
    // half of one.
    const auto wheel = [](QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };

    press(Qt::LeftButton); // playing: pause
    EXPECT_FALSE(engine->IsPlaying(0));
    press(Qt::LeftButton, QEvent::MouseButtonDblClick); // the double click's second press: nothing
    EXPECT_FALSE(engine->IsPlaying(0));
    press(Qt::LeftButton); // play
    EXPECT_TRUE(engine->IsPlaying(0));
    press(Qt::LeftButton, QEvent::MouseButtonPress, Qt::ShiftModifier); // with a modifier: nothing
    EXPECT_TRUE(engine->IsPlaying(0));

    ASSERT_TRUE(form->Layout().RemoteVisible());
    press(Qt::RightButton);
    EXPECT_FALSE(form->Layout().RemoteVisible());
    press(Qt::RightButton);
    EXPECT_TRUE(form->Layout().RemoteVisible());
    press(Qt::MiddleButton, QEvent::MouseButtonPress, Qt::ControlModifier); // whatever the modifiers
    EXPECT_TRUE(form->Layout().IsFullScreen());
    press(Qt::MiddleButton);
    EXPECT_FALSE(form->Layout().IsFullScreen());

    const int before = ProcessSettings.Volume;
    // Two notches up raise the volume by 2.
    wheel(video, 240);
    EXPECT_EQ(ProcessSettings.Volume, before + 2);
    wheel(video, -60);
    // Each -60 alone is under a notch; together they make one notch down, so the volume ends at
    // before + 2 - 1 = before + 1.
    wheel(video, -60); // half notches add up
    EXPECT_EQ(ProcessSettings.Volume, before + 1);
    // With Ctrl held, a notch leaves the volume alone.
    wheel(video, 120, Qt::ControlModifier);
    EXPECT_EQ(ProcessSettings.Volume, before + 1);
    form->Layout().ShowTools(true);
    form->Layout().SetToolMode(tmPlaylist);
    auto* list = Find<QTreeView>("aPlayListBox");
    ASSERT_TRUE(list->isVisible());
    wheel(list->viewport(), -120); // the list scrolls; the volume stays
    EXPECT_EQ(ProcessSettings.Volume, before + 1);
}

TEST_F(FormTest, RequestsAreServedWhileADialogRunsAndACloseEndsTheDialog) {
    // The XDG base directory spec requires the runtime directory to be private to the user, mode
    // 0700. It is set before the server is created.
    const std::string runtime = dir.dir("run");
    ::chmod(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    Start();
    Play("a.mp3");
    std::unique_ptr<TCommandServer> server = TCommandServer::Create(wkFullPlayer);
    ASSERT_TRUE(server);
    const std::uint32_t id = server->Id();
    const std::string endpoint = server->Path();
    // A raw pointer to the form, so the endpoint's callback can run commands on the window that
    // owns the endpoint.
    ZIDezeZeva* window = form.get();
    form->AttachEndpoint(std::make_unique<TCommandEndpoint>(
        std::move(server), [window](std::int32_t code, std::int32_t param, const std::string& file) {
            return window->ExecCommand(code, param, file);
        }));

    // Outside a dialog: a volume change and a code that is no command.
    auto send = [id](std::int32_t code, std::int32_t param) {
        // Runs on its own thread, so the test's thread stays free to run the event loop inside
        // WaitFor, where the window serves the request.
        return std::async(std::launch::async, [=] { return SendPlayerCommand(id, code, param); });
    };
    auto volume = send(cmVolume, 5);
    ASSERT_TRUE(
        WaitFor([&] { return volume.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    EXPECT_EQ(volume.get(), 1);
    // The starting volume of 80 plus 5 gives 85.
    EXPECT_EQ(ProcessSettings.Volume, 85);
    auto bogus = send(21, 0);
    ASSERT_TRUE(
        WaitFor([&] { return bogus.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
    EXPECT_EQ(bogus.get(), 0);

    // A settings dialog runs; another process changes the volume, then closes the player.
    std::vector<std::int32_t> replies;
    bool dialogEnded = false;
    // Replaces the settings dialog with a plain QDialog. While it runs modally, another thread
    // sends volume -10 and then Exit.
    form->DialogRunner().SettingsDialog = [&](TMainDialogs& dialogs,
                                              QWidget& owner) -> std::optional<std::uint16_t> {
        QDialog dialog(&owner);
        auto during = std::async(std::launch::async, [id] {
            std::vector<std::int32_t> r;
            r.push_back(SendPlayerCommand(id, cmVolume, -10));
            r.push_back(SendPlayerCommand(id, cmExit, 0));
            return r;
        });
        // Returns once the Exit request closes the window; only then are the thread's replies
        // collected.
        dialogs.RunModal(dialog);
        dialogEnded = true;
        replies = during.get();
        return std::nullopt;
    };
    EXPECT_TRUE(form->ExecCommand(cmSettings, 0));
    EXPECT_TRUE(dialogEnded);
    EXPECT_EQ(replies, (std::vector<std::int32_t>{1, 1}));
    // 85 - 10 = 75, and the close during the dialog wrote it to disk.
    EXPECT_EQ(Stored(keys::VOLUME), "75");
    EXPECT_TRUE(form->Closed());
    EXPECT_EQ(finished, 1);
    struct stat st {};
    // lstat fails because the endpoint's socket path was removed with the close.
    EXPECT_NE(::lstat(endpoint.c_str(), &st), 0); // no later request finds this window
}

TEST_F(FormTest, TheSettingsAndStreamsDialogsOpenModallyOverTheWindow) {
    Start();
    Play("a.mp3");
    // Whatever dialog comes up is noted and cancelled.
    std::vector<std::string> seen;
    // Every 20 ms it notes the active modal dialog's object name, marks whether the form is its
    // parent, and rejects it, so each ExecCommand returns.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen.push_back(d->objectName().toStdString() +
                           (d->parentWidget() == form.get() ? " over the window" : ""));
            d->reject();
        }
    });
    closer.start(20);
    EXPECT_TRUE(form->ExecCommand(cmSettings, 0));
    EXPECT_TRUE(form->ExecCommand(cmStreams, 0));
    closer.stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "MediaSetts over the window");
    // Only the name's prefix is checked here; whether the window is its parent is not.
    EXPECT_EQ(seen[1].rfind("AStreamsForm", 0), 0u) << seen[1];
    EXPECT_FALSE(form->DialogRunner().ModalRunning());
}

TEST_F(FormTest, TheLanguageMenuListsTheLanguageFileAndAChoiceRecaptionsTheWindow) {
    // The literal is split after the escapes because a hex escape swallows every hex digit after
    // it, and "ffnen" starts with hex digits.
    WriteFileAtomic(LanguageFile, "[English]\n11=Open\n[Deutsch]\n11=\xC3\x96"
                                  "ffnen\n1100=Da&tei\n");
    Start();
    QMenu* languages = form->Menus().Menu("mlanguage");
    // One item per section of the language file: English and Deutsch.
    ASSERT_EQ(languages->actions().size(), 2);
    EXPECT_TRUE(languages->menuAction()->isEnabled());
    QAction* deutsch = form->Menus().Item("Deutsch");
    ASSERT_TRUE(deutsch);
    deutsch->trigger();
    EXPECT_EQ(Stored(keys::LANGUAGE), "Deutsch");
    // Looked up again after the choice, so the check applies to the item the menu holds now rather
    // than the pointer from before it.
    deutsch = form->Menus().Item("Deutsch");
    ASSERT_TRUE(deutsch);
    // The shortcut follows the caption after a tab.
    EXPECT_TRUE(form->Menus().Item("mOpen")->text().startsWith(QString::fromUtf8("\xC3\x96"
                                                                                 "ffnen\tCTRL+O")))
        << form->Menus().Item("mOpen")->text().toStdString();
    EXPECT_EQ(form->Menus().Item("mFile")->text(), "Da&&tei"); // an "&" of the text is no accelerator
    // Opening a menu is what refreshes the check marks.
    form->UpdateMenu(form->Menus().Menu("mView"));             // as when the menu opens
    EXPECT_TRUE(deutsch->isChecked());
    EXPECT_FALSE(form->Menus().Item("English")->isChecked());
}

TEST_F(FormTest, EveryControlHasANameToBeRead) {
    Start();
    const char* controls[] = {
        "bt_Open",        "bt_Stop",         "bt_PlayPause",     "bt_Mute",      "bt_Shot",
        "bt_PlayList",    "bt_ControlState", "bt_ControlState2", "PosTrack",     "VolTrack",
        "tbt_List",       "tbt_Infos",       "tbt_DsInfos",      "tbt_EditTag",  "tbt_ListSave",
        "tbt_ListSaveAs", "tbt_ListAddDir",  "tbt_ListChck",     "aPlayListBox", "treeInfo",
        "chkExpand",      "btAviTagSave",    "DisplayPanel",     "VolumePanel",  "TimePanel"};
    for (const char* name : controls) {
        QWidget* w = Find<QWidget>(name);
        ASSERT_TRUE(w) << name;
        // Falls back to the widget's text property, which is what a screen reader reads when no
        // accessible name is set.
        const QString spoken =
            w->accessibleName().isEmpty() ? w->property("text").toString() : w->accessibleName();
        EXPECT_FALSE(spoken.trimmed().isEmpty()) << name;
    }
    // Every named action other than a separator needs visible text.
    for (QAction* a : form->findChildren<QAction*>()) {
        if (!a->isSeparator() && !a->objectName().isEmpty()) {
            EXPECT_FALSE(a->text().isEmpty()) << a->objectName().toStdString();
        }
    }
    // The play button says what a click does now.
    Play("a.mp3");
    // While the file plays, a click would pause it, so the button is named "Pause".
    EXPECT_EQ(form->Remote().bt_PlayPause->accessibleName(), "Pause");
}

} // namespace
} // namespace qv
