// Where the code of the player lives: the shared library (Quorvista.wlx) that contains this
// code, found with dladdr, or the executable for programs that link the code statically.
#pragma once

#include <string>

namespace qv {

// Full path of the library or program that holds this code.
std::string ModuleFile();
// Its folder, with a trailing "/". SetModuleDirOverride replaces it (tests, tools).
std::string ModuleDir();
void SetModuleDirOverride(const std::string& dir); // empty: no override

} // namespace qv
