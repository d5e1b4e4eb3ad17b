// The launcher's command line: nothing, a file, or "restore ITEM POSITION" (the form the library
// uses when the file manager exits during playback). Only the first three parameters are read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct TLauncherArgs {
    enum class TForm {
        Default, // no parameter: start with the default playlist
        File,    // the first parameter is a name (made absolute in `name`)
        Restore, // "restore" (any letter case) with at least one more parameter
        Help,    // "-h" or "--help" alone
    };
    TForm form = TForm::Default;
    std::size_t count = 0; // parameters given (all of them, not only the three read)
    std::string name;      // File: the first parameter, absolute
    std::string given;     // File: the first parameter as given
    std::int32_t itemIndex = -1;
    std::int64_t position = 0;
};

// cwd is the current folder that relative names are joined to.
TLauncherArgs ParseLauncherArgs(const std::vector<std::string>& params, std::string_view cwd);

// A relative name joined to cwd; an absolute one as it is. Nothing is resolved: a symbolic link
// or ".." in the name means for the player what it meant where the launcher was started.
std::string MakeAbsolute(std::string_view name, std::string_view cwd);

// The numbers of "restore": an optional "-" and the decimal digits up to the first other
// character; no digits read as 0. A value outside its type reads as 0. A negative item reads as
// -1 (start with the default playlist: -2 would play whatever name another process left in the
// record); a negative position reads as 0.
std::int32_t ParseRestoreItem(std::string_view text);
std::int64_t ParseRestorePosition(std::string_view text);

constexpr const char* kLauncherUsage = "usage: QVcontrol [FILE | restore ITEM POSITION_MS]";

} // namespace qv
