// The main window's dialogs and message boxes (IPlayerDialogs) on the desktop's dialogs
// (Dialogs(), which tests replace) and the player's own windows, each run modally to the player
// window (RunModal): the window takes no input meanwhile, while commands from other processes
// keep being served from the dialog's event loop.
//
// A quit request that reaches a dialog's loop ends every loop of the thread (Qt's rule), the
// host's loop and the start-up's loop included, so nothing has to be passed on by hand; the
// window then closes as it would on the quit.
//
// The settings and the streams dialogs are windows of their own (TPlayerDialogs), handed in by
// the window; one that has not been given them (SettingsDialog, StreamsDialog unset) does not
// offer them: Offers answers false and the dispatcher refuses the command.
#pragma once

#include <QPointer>

#include <functional>

#include "config/SettingsContext.h"
#include "windows/main/IPlayerDialogs.h"

class QDialog;
class QWidget;

namespace qv {

class TMainDialogs final : public IPlayerDialogs {
public:
    // settings: the window's (texts, the folders the file dialogs start in).
    TMainDialogs(QWidget& owner, TSettingsContext& settings) : owner_(owner), settings_(settings) {}

    bool ModalRunning() const override { return depth_ > 0; }
    bool Offers(std::int32_t code) const override;
    void RejectModal() override;

    std::optional<std::uint16_t> RunSettings() override;
    void RunScreenshot(const std::string& fileName, std::int32_t positionMs) override;
    void RunStreams(std::vector<TStreamState>& streams, int streamCount,
                    const std::string& streamKey) override;
    std::optional<TFileChoice> ChooseMediaFile(const std::string& folder, std::int32_t filterIndex) override;
    std::optional<TFileChoice> ChoosePlaylistName(const std::string& folder, std::int32_t filterIndex,
                                                  const std::string& currentName) override;
    bool AskYesNo(const std::string& text) override;
    TAnswer AskYesNoCancel(const std::string& text) override;
    void Warn(const std::string& text) override;
    // The folder chooser with its two options (a caption left empty hides its box); they change
    // only when the user confirms. False when cancelled.
    bool ChooseFolder(const std::string& caption1, const std::string& caption2, const std::string& prompt,
                      std::string& folder, bool& check1, bool& check2);

    // Runs dialog modally to the owner and returns its result.
    int RunModal(QDialog& dialog);

    // The settings dialog: runs it (modally, through RunModal) and gives the changed settings
    // groups on OK.
    std::function<std::optional<std::uint16_t>(TMainDialogs& dialogs, QWidget& owner)> SettingsDialog;
    // The streams dialog over the current file's streams.
    std::function<void(TMainDialogs& dialogs, QWidget& owner, std::vector<TStreamState>& streams,
                       int streamCount, const std::string& streamKey)>
        StreamsDialog;
    // After a dialog the player window takes the focus again (unless it is closing).
    std::function<void()> AfterModal;

private:
    class TScope;
    QWidget& owner_;
    TSettingsContext& settings_;
    int depth_ = 0;
    QPointer<QDialog> running_;
};

} // namespace qv
