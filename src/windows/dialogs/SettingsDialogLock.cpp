/*
 * Tries the settings lock at once; while it is held elsewhere, retries every kRetryMs and stops
 * the timer once the lock is taken.
 */
#include "windows/dialogs/SettingsDialogLock.h"

namespace qv {

TSettingsDialogLock::TSettingsDialogLock() {
    retry_.setInterval(kRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, this, [this] { Try(); });
    Try();
}

void TSettingsDialogLock::Try() {
    lock_ = HoldSettingsLock();
    if (lock_.Held())
        retry_.stop();
    else if (!retry_.isActive())
        retry_.start();
}

} // namespace qv
