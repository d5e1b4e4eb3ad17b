// The collector's fall-back: the platform media detector (MediaDetector.h) describes the file.
#pragma once

#include <string>

#include "mediainfo/MediaDetector.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

// Fills the record from the installed detector. A MIDI file (by extension) for which no stream
// could be described still gets one MIDI stream of unknown length.
bool ReadDirectShowInfo(TMediaInfoRec& record, const std::string& fileName);

// One stream slot from a media description (the slot's Duration is left to the caller).
void FillStreamFromMediaType(TMediaInfoRec& record, const TMediaDescription& mt, int slot);

// The name of a major type ("Audio", "Analogvideo", ... "Unknown").
const char* MajorTypeText(TMajorType type);

} // namespace qv
