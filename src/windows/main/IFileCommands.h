// The commands that bring files in and write the playlist out, as the dispatcher sees them
// (FileCommands implements them).
//
// Contract: each answers the command's result. PlayHandedFile and LoadHandedPlaylist take the
// file named in the request (a file handed over by another process or by the start-up).
#pragma once

#include <string>

namespace qv {

class IFileCommands {
public:
    virtual ~IFileCommands() = default;
    virtual bool Open() = 0;                 // 11
    virtual bool SaveList(bool askName) = 0; // 13, 14
    virtual bool PlayHandedFile(const std::string& fileName) = 0;     // 500
    virtual bool LoadHandedPlaylist(const std::string& fileName) = 0; // 502
};

} // namespace qv
