// The private folder of the player's command endpoints and locks:
// $XDG_RUNTIME_DIR/quorvista/, or /tmp/quorvista-<uid>/ where the desktop gives no runtime
// folder. The folder is created with mode 0700 and then checked with lstat: it must be a real
// folder (not a symbolic link), owned by the effective user, with no group or other permission
// bits. Anything else (a folder another user made in /tmp first, a link planted there) is refused
// with a message, since endpoints in it could be replaced or listened on by someone else.
#pragma once

#include <string>

namespace qv {

// The folder with a trailing "/", created when missing; "" and *error when it cannot be used.
std::string RuntimeFolder(std::string* error = nullptr);

// The same check on any folder (the tests hand in their own).
bool CheckPrivateFolder(const std::string& dir, std::string* error);

} // namespace qv
