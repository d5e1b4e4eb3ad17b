// The settings dialog and the streams dialog as the main window's dialogs concern (IDialogs of
// windows/main) runs them. The window's IDialogs implementation forwards RunSettings and
// RunStreams here and counts these two in ModalRunning and RejectModal:
//
//   TPlayerDialogs dialogs(window, settings,
//       [this](int code, int param) { return dispatcher.ExecCommand(code, param); },
//       [this] { return SettsEnvironmentOf(settings, state, host, engine, hotKeysNote); });
//   std::optional<std::uint16_t> RunSettings() override { return dialogs.RunSettings(); }
//
// Each dialog is created for one run, runs modally to the window and is freed afterwards. The
// streams dialog asks the window to apply the stream volumes by its volume command (400 with a
// change of 0), queued on the event loop as the player always posted it; the call is dropped
// when this object is gone by then.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windows/dialogs/logic/SettsModel.h"
#include "windows/main/PlayerState.h"

class QDialog;
class QWidget;

namespace qv {

class TPlayerDialogs : public QObject {
public:
    using TExecCommand = std::function<bool(int code, int param)>;
    using TEnvironment = std::function<TSettsEnvironment()>;

    // settings: the window's, which both dialogs show and change.
    TPlayerDialogs(QWidget* owner, TSettingsContext& settings, TExecCommand execCommand,
                   TEnvironment environment);

    // The settings dialog: the changed settings groups on OK (0 when nothing the window
    // re-reads changed), nullopt on Cancel.
    std::optional<std::uint16_t> RunSettings();
    // The streams dialog over the window's stream records (edited in place); nothing when the
    // file has no audio stream. streamKey is the window's own: the dialog closes when it
    // names another file.
    void RunStreams(std::vector<TStreamState>& streams, int streamCount, const std::string& streamKey);

    bool ModalRunning() const { return !running_.isNull(); }
    // Ends the running dialog as a Cancel would (the window is closing).
    void RejectModal();
    QDialog* Running() const { return running_.data(); }

private:
    int Exec(QDialog* dialog);

    QPointer<QWidget> owner_;
    TSettingsContext& settings_;
    TExecCommand execCommand_;
    TEnvironment environment_;
    QPointer<QDialog> running_;
};

} // namespace qv
