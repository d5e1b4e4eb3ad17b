/*
 * Runs the main window's dialogs, each wrapped in a TScope. depth_ counts nested dialogs, and
 * AfterModal fires once, when the outermost one ends. running_ holds the innermost dialog run
 * through RunModal and is restored to the outer one when that dialog returns, so RejectModal can
 * always close the top one. Desktop dialogs from Dialogs() are not tracked here; RejectModal
 * reaches them through Qt's active modal widget.
 */
#include "windows/main/MainDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <algorithm>

#include "config/Language.h"
#include "controls/APIDialogs.h"
#include "platform/FileSys.h"
#include "playlist/VXPlayList.h"
#include "windows/dialogs/MediaBitmapPreview.h"
#include "windows/main/CommandCodes.h"

namespace qv {

// Counts a dialog while it runs, also when it leaves by an exception, and gives the window the
// focus back afterwards.
class TMainDialogs::TScope {
public:
    explicit TScope(TMainDialogs& d) : d_(d) { ++d_.depth_; }
    // Only the scope that brings depth_ back to zero calls AfterModal. RunScreenshot's scope plus
    // RunModal's reach depth 2, yet the focus is handed back once.
    ~TScope() {
        if (--d_.depth_ == 0 && d_.AfterModal) d_.AfterModal();
    }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    TMainDialogs& d_;
};

// Settings and streams are offered only when their std::function has been set; every other command
// code answers true.
bool TMainDialogs::Offers(std::int32_t code) const {
    switch (code) {
    case cmSettings:
        return static_cast<bool>(SettingsDialog);
    case cmStreams:
        return static_cast<bool>(StreamsDialog);
    default:
        return true;
    }
}

void TMainDialogs::RejectModal() {
    // running_ is a QPointer, so a dialog destroyed meanwhile reads as null and the desktop path
    // is taken instead.
    if (running_) {
        running_->reject();
        return;
    }
    // A desktop dialog (file chooser, message box) made by Dialogs(): the modal widget on top.
    if (QWidget* w = QApplication::activeModalWidget()) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
}

int TMainDialogs::RunModal(QDialog& dialog) {
    TScope scope(*this);
    // The outer dialog is kept so a nested RunModal can restore it, and RejectModal then targets
    // the right one.
    QPointer<QDialog> outer = running_;
    running_ = &dialog;
    // WindowModal blocks input only to the dialog's parent window chain, not to the whole
    // application.
    dialog.setWindowModality(Qt::WindowModal);
    const int result = dialog.exec();
    running_ = outer;
    return result;
}

std::optional<std::uint16_t> TMainDialogs::RunSettings() {
    if (!SettingsDialog) return std::nullopt;
    TScope scope(*this);
    return SettingsDialog(*this, owner_);
}

void TMainDialogs::RunScreenshot(const std::string& fileName, std::int32_t positionMs) {
    TScope scope(*this);
    // No preview window means nothing is run; the scope still counts the call.
    std::unique_ptr<TABitView> view = ShowBitmapPreview(&owner_, settings_, fileName, positionMs);
    if (view) RunModal(*view);
}

void TMainDialogs::RunStreams(std::vector<TStreamState>& streams, int streamCount,
                              const std::string& streamKey) {
    if (!StreamsDialog) return;
    TScope scope(*this);
    StreamsDialog(*this, owner_, streams, streamCount, streamKey);
}

std::optional<TFileChoice> TMainDialogs::ChooseMediaFile(const std::string& folder,
                                                         std::int32_t filterIndex) {
    TScope scope(*this);
    std::string name;
    int index = filterIndex;
    const std::string filter = MediaOpenFilter([this](int id) { return settings_.LangText(id); });
    if (!Dialogs().OpenFileDialog(&owner_, filter, "", name, folder, index)) return std::nullopt;
    return TFileChoice{name, index};
}

std::optional<TFileChoice> TMainDialogs::ChoosePlaylistName(const std::string& folder,
                                                            std::int32_t filterIndex,
                                                            const std::string& currentName) {
    TScope scope(*this);
    // The current list's name part is offered as the proposed save name.
    std::string name(NamePart(currentName));
    int index = filterIndex;
    // The list's filter text separates its parts with "|"; the dialogs take them ended by zeros.
    std::string filter(TVXList::SaveFilter);
    // For example "Lists|*.crv" becomes "Lists\0*.crv" followed by two zero bytes.
    std::replace(filter.begin(), filter.end(), '|', '\0');
    filter.append(2, '\0');
    if (!Dialogs().SaveFileDialog(&owner_, filter, "crv", name, folder, index)) return std::nullopt;
    return TFileChoice{name, index};
}

bool TMainDialogs::AskYesNo(const std::string& text) {
    TScope scope(*this);
    return Dialogs().AskYesNo(&owner_, QString::fromStdString(text));
}

TAnswer TMainDialogs::AskYesNoCancel(const std::string& text) {
    TScope scope(*this);
    // Any answer other than Yes or No maps to Cancel.
    switch (Dialogs().AskYesNoCancel(&owner_, QString::fromStdString(text))) {
    case IDialogs::TAnswer3::Yes:
        return TAnswer::Yes;
    case IDialogs::TAnswer3::No:
        return TAnswer::No;
    default:
        return TAnswer::Cancel;
    }
}

bool TMainDialogs::ChooseFolder(const std::string& caption1, const std::string& caption2,
                                const std::string& prompt, std::string& folder, bool& check1, bool& check2) {
    TScope scope(*this);
    return Dialogs().BrowseForFolder(&owner_, QString::fromStdString(caption1),
                                     QString::fromStdString(caption2), QString::fromStdString(prompt), folder,
                                     check1, check2);
}

void TMainDialogs::Warn(const std::string& text) {
    TScope scope(*this);
    Dialogs().ShowError(&owner_, QString::fromStdString(text));
}

} // namespace qv
