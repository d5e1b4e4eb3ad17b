// The AVI INFO tag options of the command-line tools:
//   --avi-tags FILE                      the INFO items as ID=value lines, in table order
//   --set-avi-tag ID=VALUE [...] FILE    change items (an empty VALUE removes one) and write
// Values are printed and taken with "\\", "\n" and "\r" escaped, so that one item is one line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qv {

// True when args (without the program name) start with one of the options above.
bool IsAviTagCommand(const std::vector<std::string>& args);

// Runs the command; returns the exit status: 0 done, 1 the file could not be read or written
// (the result text goes to err), 2 wrong arguments (usage to err).
int RunAviTagCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace qv
