/*
 * Builds the bytes of a 24-bit picture either as an uncompressed Windows bitmap, written field by
 * field, or as PNG through Qt's image writer, then hands them to one atomic file write.
 * SavePicture picks the format from the path's last four characters, and both branches end in the
 * same byte string, so failures of encoding and of writing both come back through the bool and
 * *error.
 */
#include "controls/BitmapFile.h"

#include <QBuffer>
#include <QImage>

#include "controls/UiBridge.h"
#include "platform/Bytes.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

// Lowercases only ASCII letters, so "A.PNG" and "b.Png" match; a path shorter than four characters
// is never PNG.
bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".png";
}

} // namespace

std::vector<std::uint8_t> EncodeBitmapFile(const TBitmap24& bitmap) {
    // Computed in 64 bits so RowBytes times Height cannot wrap before the check below, which keeps
    // the size within the header's 32-bit fields.
    const auto imageBytes =
        static_cast<std::uint64_t>(bitmap.RowBytes()) * static_cast<std::uint64_t>(bitmap.Height);
    if (bitmap.Width <= 0 || bitmap.Height <= 0 || bitmap.Bits.size() < imageBytes ||
        imageBytes > 0x7fffffffu)
        return {};
    constexpr std::uint32_t kHeaders = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(kHeaders + imageBytes);
    AppendBytes(out, "BM");
    // The file size is the 54 header bytes plus the pixel bytes, e.g. 54 + 16 = 70 for 16 bytes of
    // rows.
    AppendLE32(out, static_cast<std::uint32_t>(kHeaders + imageBytes));
    AppendLE32(out, 0); // reserved
    AppendLE32(out, kHeaders);
    AppendLE32(out, 40);
    AppendLE32(out, static_cast<std::uint32_t>(bitmap.Width));
    AppendLE32(out, static_cast<std::uint32_t>(bitmap.Height)); // positive: bottom-up
    AppendLE16(out, 1);
    AppendLE16(out, 24);
    AppendLE32(out, 0); // uncompressed
    AppendLE32(out, static_cast<std::uint32_t>(imageBytes));
    AppendLE32(out, 0); // no resolution
    AppendLE32(out, 0);
    AppendLE32(out, 0); // no palette
    AppendLE32(out, 0);
    // Only the first imageBytes of Bits are copied; any bytes beyond them are left out of the
    // file.
    out.insert(out.end(), bitmap.Bits.begin(), bitmap.Bits.begin() + static_cast<std::ptrdiff_t>(imageBytes));
    return out;
}

bool SavePicture(const std::string& path, const TBitmap24& bitmap, std::string* error) {
    std::string data;
    if (EndsWithPng(path)) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!ToQImage(bitmap).save(&buffer, "PNG")) {
            if (error) *error = "the picture cannot be encoded";
            return false;
        }
        data.assign(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()));
    } else {
        const std::vector<std::uint8_t> bytes = EncodeBitmapFile(bitmap);
        if (bytes.empty()) {
            if (error) *error = "the picture is empty";
            return false;
        }
        data.assign(bytes.begin(), bytes.end());
    }
    // The atomic write is shared by both formats, so a failed encoding never touches the file on
    // disk.
    return WriteFileAtomic(path, data, error);
}

} // namespace qv
