// The session concern as the dispatcher sees it (PlayerSession implements it).
//
// Contract: RecordRestart remembers the selected playlist line and the position of the shown
// file for a restart of the player, writes the window's rectangle and saves the playlist as
// the default playlist; the window stays open. It answers whether it could do its work.
#pragma once

namespace qv {

class ISessionCommands {
public:
    virtual ~ISessionCommands() = default;
    virtual bool RecordRestart() = 0;
};

} // namespace qv
