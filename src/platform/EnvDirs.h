// The user's folders: $HOME and the XDG base folders with their documented defaults.
#pragma once

#include <string>

namespace qv {

std::string HomeDir();       // $HOME, else the password database's entry, else "/"
std::string XdgConfigHome(); // $XDG_CONFIG_HOME when absolute, else ~/.config
std::string XdgDataHome();   // $XDG_DATA_HOME when absolute, else ~/.local/share
std::string XdgRuntimeDir(); // $XDG_RUNTIME_DIR when absolute, else "" (callers pick a fallback)

} // namespace qv
