// The JSON form of an information record: one object per file, every field of the record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mediainfo/MediaInfoRec.h"

namespace qv {

// Texts are JSON strings; a byte that is not part of valid UTF-8 (a file name in another
// encoding) is written as the lone surrogate U+DC00 + byte (\udc80 .. \udcff), which gives
// the byte back where file names are decoded that way (Python's os.fsencode, "surrogateescape").
// `size` is the file's size in bytes (the record keeps only its low 32 bits); `error`, when not
// empty, says why the file could not be described.
std::string MediaInfoJson(const std::string& file, bool ok, const TMediaInfoRec& record, std::uint64_t size,
                          std::string_view error = {});

} // namespace qv
