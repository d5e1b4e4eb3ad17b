// The settings lock (StartLock.h) for as long as a settings dialog is open: the file manager's
// viewer declines new files while any process shows one. The kernel drops the lock with its
// process, however that ends.
//
// When a dialog of another process holds the lock already, this one opens all the same (the
// user asked for it) and takes the lock as soon as the other lets it go, so that the lock stays
// held while either is open.
#pragma once

#include <QObject>
#include <QTimer>

#include "platform/StartLock.h"

namespace qv {

class TSettingsDialogLock : public QObject {
public:
    // How often a lock held elsewhere is tried again.
    static constexpr int kRetryMs = 250;

    TSettingsDialogLock();
    bool Held() const { return lock_.Held(); }

private:
    void Try();

    TFileLock lock_;
    QTimer retry_;
};

} // namespace qv
