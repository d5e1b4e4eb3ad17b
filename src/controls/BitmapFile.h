// Still pictures written to files: Windows bitmaps (24 bits, rows bottom-up, as the player always
// wrote them) and PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FrameCapture.h"

namespace qv {

// The bitmap as a .bmp file: the 14-byte file header, the 40-byte information header and the
// rows as they are (bottom-up, padded to 4 bytes). Empty for an empty bitmap.
std::vector<std::uint8_t> EncodeBitmapFile(const TBitmap24& bitmap);

// Writes the picture to path, as PNG when the name ends in ".png" (any letter case) and as a
// Windows bitmap otherwise. The file is replaced atomically: on failure nothing of it is left
// and the file that was there stays; *error then says why.
bool SavePicture(const std::string& path, const TBitmap24& bitmap, std::string* error = nullptr);

} // namespace qv
