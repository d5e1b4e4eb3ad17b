// What kind of file a name is, from its extension alone, and the time text of every display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MediaExtensions.h"

namespace qv {

// The N-th field of text split by separator (N <= 0: the whole text; an empty separator: the
// whole text; fewer fields than N: the last one).
std::string ExtractField(std::string_view text, std::string_view separator, int n);

// The kind by the extension alone; never mkUserExt.
TMediaKind MediaKindOf(std::string_view fileName);
// Folders are mkOther; extensions outside the lists are mkUserExt when [FILEEXT] of the
// settings file takes them (FileExtEnabled: e.g. AVS=1; MP4, MKV, WEBM, MOV, FLAC, OPUS, M4A
// and AAC unless set to 0).
TMediaKind ListerMediaKind(const std::string& fileName);

// Whether a file may hold a picture for a preview or a thumbnail: the video kind, or an
// extension that [FILEEXT] of settingsFile takes (its kind comes from its streams; a file
// without video then simply gives no picture). Folders never.
bool PreviewCandidate(const std::string& fileName, const std::string& settingsFile);

// The detect string for registering the viewer plug-in with a file manager that reads the
// plug-in's own answer ("MULTIMEDIA") as "any file": EXT="AVI" | EXT="WMV" | ... for every
// extension ListerMediaKind takes with the [FILEEXT] section of settingsFile.
std::string ListerDetectString(const std::string& settingsFile);

// Whether the media file search takes a file with this extension (given with its dot).
bool IsSearchedMediaExt(std::string_view extWithDot);

// The information collector's kind for a stream whose format says nothing: 2 (video, or 4 when
// videoFlag is false), 1 audio, 5 picture, 3 MIDI, 0 unknown.
int StreamKindByExt(std::string_view fileName, bool videoFlag);

// "mm:ss" when short and the whole file is shorter than an hour, else "h:mm:ss"; "-" in front
// of remaining time.
std::string FormatTimeText(std::int64_t positionMs, std::int64_t durationMs, bool remaining, bool shortForm);

} // namespace qv
