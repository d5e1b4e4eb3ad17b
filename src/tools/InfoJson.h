// The JSON form of an information record: one object per file, every field of the record.
#pragma once

#include <string>

#include "mediainfo/MediaInfoRec.h"

namespace qv {

std::string MediaInfoJson(const std::string& file, bool ok, const TMediaInfoRec& record);

} // namespace qv
