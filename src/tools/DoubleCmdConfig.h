// Registering the player as a viewer plug-in in a user's Double Commander configuration
// (doublecmd.xml): the plug-in's entry goes first in the <Plugins><WlxPlugins> list (Double
// Commander asks the plug-ins in list order), with the detect string that names the player's file
// types. Everything else of the file is copied as it is.
//
// Double Commander rewrites its configuration when it exits, so a change made while it runs is
// lost (or, worse, half of it is): the file is only changed while no Double Commander of this
// user uses that configuration folder, and the file as it was is kept as a backup beside it.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct TWlxEntry {
    std::string name;         // "Quorvista"
    std::string path;         // the plug-in's full path
    std::string detectString; // EXT="AVI" | ...
};

// The configuration text with entry first among the viewer plug-ins. An earlier entry of the
// same plug-in (the same path, or a path to a file of the same name: an older install) is
// dropped; with remove, only that happens. A configuration without a <Plugins> or <WlxPlugins>
// element gets one. False (and *error, out untouched) for text that is not a Double Commander
// configuration.
bool RewriteDoubleCmdConfig(const std::string& xml, const TWlxEntry& entry, bool remove, std::string& out,
                            std::string* error);

// A configuration holding only the plug-in, for a folder Double Commander has not used yet (it
// fills in its defaults for everything else when it starts).
std::string NewDoubleCmdConfig(const TWlxEntry& entry);

// The processes of this user that run Double Commander with configDir (its --config-dir, or
// $XDG_CONFIG_HOME/doublecmd without one); their ids.
std::vector<int> DoubleCommandersUsing(const std::string& configDir);

// The configuration folder Double Commander uses without --config-dir.
std::string DefaultDoubleCmdConfigDir();

struct TRegisterResult {
    bool ok = false;
    std::string message; // what was done, or why nothing was
    std::string backup;  // the backup's name when one was made
};

// The whole job on configDir/doublecmd.xml: the running check, the backup (a new file each time,
// never over an older backup), and the new text written to a temporary file and renamed over the
// old one (its permissions kept).
TRegisterResult RegisterWithDoubleCommander(const std::string& configDir, const TWlxEntry& entry, bool remove);

} // namespace qv
