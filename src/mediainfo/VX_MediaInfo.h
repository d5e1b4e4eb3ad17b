// The information collector: fills a TMediaInfoRec for a file with the reader its extension
// names, and with the media detector as the fall-back.
#pragma once

#include <string>

#include "mediainfo/MediaInfoRec.h"

namespace qv {

// True when some reader produced information, or when the record already names fileName (the
// record is a one-entry cache keyed by the name). fast: the AVI reader skips its slow scans.
bool CollectMediaInfo(TMediaInfoRec& record, const std::string& fileName, bool fast);

// Artist and title for display: the tags, else the file's folder name and the file name up to
// its first ".".
void GetDisplayParts(const TMediaInfoRec& record, std::string& artist, std::string& title);

} // namespace qv
