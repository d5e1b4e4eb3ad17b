/*
 * Runs the player's modal dialogs one at a time from the owner window. Exec records the dialog in
 * running_ for the length of its exec(), so RejectModal can end it from outside. Each Run method
 * returns early while ModalRunning() reports a dialog running.
 */
#include "windows/dialogs/PlayerDialogs.h"

#include <QMenuBar>

#include "windows/dialogs/MediaAudioSetts.h"
#include "windows/dialogs/QuorvistaSetts.h"
#include "windows/main/CommandCodes.h"

namespace qv {

TPlayerDialogs::TPlayerDialogs(QWidget* owner, TSettingsContext& settings, TExecCommand execCommand,
                               TEnvironment environment)
    : owner_(owner), settings_(settings), execCommand_(std::move(execCommand)),
      environment_(std::move(environment)) {}

int TPlayerDialogs::Exec(QDialog* dialog) {
    running_ = dialog;
    const int result = dialog->exec();
    running_ = nullptr;
    return result;
}

std::optional<std::uint16_t> TPlayerDialogs::RunSettings() {
    if (ModalRunning()) return std::nullopt;
    // A window that goes away meanwhile takes its children with it: the guard tells.
    QPointer<TMediaSetts> dialog =
        new TMediaSetts(owner_, settings_, environment_ ? environment_() : TSettsEnvironment{});
    // ChangedGroups is read only while the dialog still exists and only when it was accepted; the
    // dialog is then deleted at once rather than left to the owner.
    const int result = Exec(dialog);
    if (!dialog) return std::nullopt;
    std::optional<std::uint16_t> groups;
    if (result == QDialog::Accepted) groups = dialog->ChangedGroups();
    delete dialog.data();
    return groups;
}

void TPlayerDialogs::RunStreams(std::vector<TStreamState>& streams, int streamCount,
                                const std::string& streamKey) {
    if (ModalRunning()) return;
    // The volume command is queued, so execCommand_ runs from the event loop after the model's
    // callback has returned, not inside it.
    const auto apply = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (execCommand_) execCommand_(cmVolume, 0);
            },
            Qt::QueuedConnection);
    };
    std::unique_ptr<TAStreamsForm> form =
        ShowStreams(owner_, settings_, streams, streamCount, streamKey, apply);
    if (!form) return;
    if (owner_) {
        // 5 pixels inside the window's left edge and below its menu.
        const QMenuBar* menu = owner_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        const int below = menu && menu->isVisible() ? menu->height() : 0;
        form->move(owner_->mapToGlobal(QPoint(5, below + 5)));
    }
    QPointer<TAStreamsForm> guard = form.get();
    Exec(form.get());
    // When the form was destroyed during exec(), the unique_ptr lets go of it so it is not deleted
    // a second time.
    if (!guard) (void)form.release();
}

void TPlayerDialogs::RejectModal() {
    if (running_) running_->reject();
}

} // namespace qv
