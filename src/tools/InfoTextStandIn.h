// Stand-in for the information texts (the summary line and the mask expansion of
// mediainfo/MediaInfoString.h) until that unit is in the tree. Same signatures in a namespace
// of their own: switching over is replacing the include and the namespace in quorvista-info.cpp
// and deleting these two files.
#pragma once

#include <string>
#include <string_view>

#include "mediainfo/MediaInfoRec.h"

namespace qv::standin {

std::string InfoSummaryText(const TMediaInfoRec& record);
std::string ExpandInfoMask(std::string_view mask, const TMediaInfoRec& record, bool valuesOnly);

} // namespace qv::standin
