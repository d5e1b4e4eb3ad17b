// What the main window needs of the host that started it (the viewer plug-in or the launcher):
// the start-up hands an implementation in, over the instance record and the file manager's
// viewer; tests use fakes.
//
// Contract:
//  - Mode is fixed for the window's life;
//  - ReleaseLister gives the hidden viewer window back in view mode 1..7, or closes it for 0;
//  - ClearPlayerWnd clears the record's player id only while it still names this window (a
//    newer player's id is never erased);
//  - LauncherPresent: the launcher program lies beside the plug-in (a player can be restarted
//    after its host exits).
#pragma once

namespace qv {

// The instance record's mode values.
enum class THostMode : int { InLister = 0, QuickView = 1, Standalone = 2 };

class IPlayerHost {
public:
    virtual ~IPlayerHost() = default;

    virtual THostMode Mode() const = 0;
    virtual bool ListerPresent() const = 0;
    virtual void ReleaseLister(int viewMode) = 0;
    virtual void ClearPlayerWnd() = 0;
    virtual bool LauncherPresent() const = 0;
};

} // namespace qv
