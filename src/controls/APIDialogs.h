// The desktop dialogs the player's windows ask the user with: a folder chooser with two options
// of the caller's, open and save dialogs with filter lists, font (with the font's colour) and
// colour choosers, error boxes, yes/no questions and the progress window. All of them go
// through one interface, IDialogs: the windows call Dialogs(), and tests put a fake in its place
// (TDialogsOverride) so that no test waits in a modal dialog.
//
// Filter lists keep the form the player always gave them: pairs of "description\0patterns\0"
// (patterns separated by ";"), ended by one more "\0". Filter indexes count from 1.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ColorText.h"
#include "config/TextStyles.h"
#include "playlist/FindMediaFiles.h"

class QWidget;
class QFileDialog;

namespace qv {

// A progress window beside a long piece of work on the UI thread: three text lines (a long
// path shortened in its middle), an optional bar and a Cancel button that is seen while the
// thread works (each call lets the window's events through now and then).
class IProgressWindow : public IProgressDialog {
public:
    // owner may be null; modal blocks the owner (every window without one); autoTime shows an
    // estimate of the time left on line 3, which SetLine(3) then leaves alone.
    virtual void Start(QWidget* owner, bool modal, bool noProgressBar, bool noMinimize, bool autoTime) = 0;
    virtual void SetValue(std::uint32_t completed, std::uint32_t total) = 0;
    virtual void Stop() = 0;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;

    // Chooses a folder. check1 and check2 are the two options' states (a caption left empty
    // hides its box); they change only when the user confirms.
    virtual bool BrowseForFolder(QWidget* owner, const QString& caption1, const QString& caption2,
                                 const QString& prompt, std::string& path, bool& check1, bool& check2) = 0;
    // Chooses an existing file in an existing folder, starting in initialDir.
    virtual bool OpenFileDialog(QWidget* owner, const std::string& filter, const std::string& defaultExt,
                                std::string& fileName, const std::string& initialDir, int& filterIndex) = 0;
    // Chooses a name to write, proposing initialDir joined with fileName. The name given back is
    // the one to write: with the chosen filter's extension, and confirmed by the user when it
    // names an existing file.
    virtual bool SaveFileDialog(QWidget* owner, const std::string& filter, const std::string& defaultExt,
                                std::string& fileName, const std::string& initialDir, int& filterIndex) = 0;
    // Font name, size, style and colour.
    virtual bool ChooseFont(QWidget* owner, TFontDesc& font) = 0;
    // A colour left as it was keeps its colour text (a system colour stays one).
    virtual bool ChooseColor(QWidget* owner, TColor& color) = 0;
    virtual void ShowError(QWidget* owner, const QString& text) = 0;
    virtual bool AskYesNo(QWidget* owner, const QString& text) = 0;
    // Yes, No or Cancel (closing the box is Cancel); Qt's box unless a test puts another in place.
    enum class TAnswer3 { Yes, No, Cancel };
    virtual TAnswer3 AskYesNoCancel(QWidget* owner, const QString& text);
    virtual std::unique_ptr<IProgressWindow> CreateProgress(const QString& title) = 0;
};

// The dialogs in use: Qt's, unless a test put others in place.
IDialogs& Dialogs();

class TDialogsOverride {
public:
    explicit TDialogsOverride(IDialogs& dialogs);
    ~TDialogsOverride();
    TDialogsOverride(const TDialogsOverride&) = delete;
    TDialogsOverride& operator=(const TDialogsOverride&) = delete;

private:
    IDialogs* previous_;
};

// The caption of every message box and dialog of the player.
inline constexpr const char* kDialogCaption = "Quorvista";

// --- Filter lists ---

struct TFileFilter {
    std::string Description;
    std::vector<std::string> Patterns; // "*.mp3", "*.*"
};
std::vector<TFileFilter> ParseFilterList(const std::string& filter);
// Qt's form, "Description (*.mp3 *.MP3)": each pattern in lower and upper case as well, since
// some desktop dialogs match names with letter case.
QStringList QtFilterList(const std::vector<TFileFilter>& filters);

// The name a save dialog writes for the chosen name: kept when its extension is one of the
// chosen filter's; otherwise the filter's first extension (defaultExt for a filter of every
// file, and then only when the name has no extension) is appended in lower case.
std::string SaveNameWithExtension(const std::string& chosen, const TFileFilter* filter,
                                  const std::string& defaultExt);

// The colour a colour dialog gives back: start itself when the user left the colour as it was
// shown (so that "clWindow" stays "clWindow"), the chosen RGB colour otherwise.
TColor ChosenColor(TColor start, const QColor& chosen);

// --- Qt's dialogs ---

class TQtDialogs : public IDialogs {
public:
    bool BrowseForFolder(QWidget* owner, const QString& caption1, const QString& caption2,
                         const QString& prompt, std::string& path, bool& check1, bool& check2) override;
    bool OpenFileDialog(QWidget* owner, const std::string& filter, const std::string& defaultExt,
                        std::string& fileName, const std::string& initialDir, int& filterIndex) override;
    bool SaveFileDialog(QWidget* owner, const std::string& filter, const std::string& defaultExt,
                        std::string& fileName, const std::string& initialDir, int& filterIndex) override;
    bool ChooseFont(QWidget* owner, TFontDesc& font) override;
    bool ChooseColor(QWidget* owner, TColor& color) override;
    void ShowError(QWidget* owner, const QString& text) override;
    bool AskYesNo(QWidget* owner, const QString& text) override;
    std::unique_ptr<IProgressWindow> CreateProgress(const QString& title) override;

    // The folder chooser with its two option boxes (objectNames "check1", "check2"), not yet
    // shown, and what it gives back once the user confirmed.
    static std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const QString& caption1,
                                                         const QString& caption2, const QString& prompt,
                                                         const std::string& path, bool check1, bool check2);
    static void ReadFolderDialog(const QFileDialog& dialog, std::string& path, bool& check1, bool& check2);

protected:
    // The modal step of the save dialog: the file dialog proper. It leaves the overwrite
    // question to SaveFileDialog, which asks it for the name really written.
    virtual bool RunSaveDialog(QWidget* owner, const std::vector<TFileFilter>& filters, std::string& proposed,
                               int& filterIndex);
};

} // namespace qv
