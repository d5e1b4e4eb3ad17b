// Texts of the information tool made safe for a terminal and for scripts that read its lines.
#pragma once

#include <string>
#include <string_view>

#include "mediainfo/MediaInfoRec.h"

namespace qv {

// Control characters (C0, DEL and the C1 range), backslashes and bytes that are not UTF-8 are
// written as escapes: "\n", "\r", "\t", "\\", and "\xNN" for the rest, so that a text from a
// tag or a file name can neither drive the terminal (colours, titles, cursor moves) nor break a
// line in two.
std::string EscapeForTerminal(std::string_view text);

// A copy of the record whose texts (file name, tags, stream type texts) are escaped as above,
// for the summary line and the masks.
TMediaInfoRec EscapedRecord(const TMediaInfoRec& rec);

} // namespace qv
