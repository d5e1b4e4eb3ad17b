// Writes an uncompressed 512x512 32-bit AVI of N frames whose frame data are holes, so that a
// file of gigabytes takes a few megabytes on disk: header list, JUNK room for tags, movie list,
// idx1 index.  Usage: make_sparse_avi FILE FRAMES
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Bytes.h"

using qv::AppendBytes;
using qv::AppendLE16;
using qv::AppendLE32;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sparse_avi FILE FRAMES\n");
        return 2;
    }
    // A non-numeric argument parses as 0 and is refused by the range check below.
    const std::uint32_t frames = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    // Each frame is 512 × 512 × 4 = 1 048 576 bytes.
    const std::uint32_t w = 512, h = 512, frameSize = w * h * 4;
    // Four bytes for the "movi" tag, then an 8-byte chunk header plus the data for each frame; 100
    // frames give 4 + 100 × 1 048 584 = 104 858 404.
    const std::uint64_t moviSize = 4 + std::uint64_t(frames) * (8 + frameSize);
    // The limit keeps the movie size, and the RIFF size built on it, inside their 32-bit fields
    // with room for header and index; the largest count accepted is 3839 frames.
    if (frames == 0 || moviSize > 0xF0000000u) {
        std::fprintf(stderr, "frame count out of range\n");
        return 2;
    }

    std::vector<std::uint8_t> hdrl;
    AppendBytes(hdrl, "hdrl");
    AppendBytes(hdrl, "avih");
    AppendLE32(hdrl, 56);
    // Fourteen values fill the 56 bytes declared above; 40000 µs per frame matches the 25/1 rate
    // of the stream header.
    for (std::uint32_t v :
         {40000u, frameSize * 25, 0u, 0x10u, frames, 0u, 1u, frameSize, w, h, 0u, 0u, 0u, 0u})
        AppendLE32(hdrl, v);
    std::vector<std::uint8_t> strl;
    AppendBytes(strl, "strl");
    AppendBytes(strl, "strh");
    AppendLE32(strl, 56);
    AppendBytes(strl, "vids");
    AppendLE32(strl, 0); // handler
    for (std::uint32_t v : {0u, 0u, 0u, 1u, 25u, 0u, frames, frameSize, 0xFFFFFFFFu, 0u})
        AppendLE32(strl, v);
    AppendLE16(strl, 0);
    AppendLE16(strl, 0);
    AppendLE16(strl, static_cast<std::uint16_t>(w));
    AppendLE16(strl, static_cast<std::uint16_t>(h));
    AppendBytes(strl, "strf");
    // A 40-byte bitmap header: its own size, width, height, one plane, 32 bits per pixel, then six
    // dwords with compression 0 and the image size.
    AppendLE32(strl, 40);
    AppendLE32(strl, 40);
    AppendLE32(strl, w);
    AppendLE32(strl, h);
    AppendLE16(strl, 1);
    AppendLE16(strl, 32);
    for (std::uint32_t v : {0u, frameSize, 0u, 0u, 0u, 0u})
        AppendLE32(strl, v);
    AppendBytes(hdrl, "LIST");
    // The list size counts the "strl" tag and everything after it, but not the 8-byte LIST header
    // itself.
    AppendLE32(hdrl, static_cast<std::uint32_t>(strl.size()));
    hdrl.insert(hdrl.end(), strl.begin(), strl.end());

    std::vector<std::uint8_t> head;
    AppendBytes(head, "RIFF");
    // Placeholder for the RIFF size, patched once the index size is known.
    AppendLE32(head, 0);
    AppendBytes(head, "AVI ");
    AppendBytes(head, "LIST");
    AppendLE32(head, static_cast<std::uint32_t>(hdrl.size()));
    head.insert(head.end(), hdrl.begin(), hdrl.end());
    AppendBytes(head, "JUNK");
    // Zeroed JUNK chunk reserving 1016 bytes of room for tags between the header list and the
    // movie list.
    AppendLE32(head, 1016);
    head.resize(head.size() + 1016, 0);
    const std::uint64_t moviPos = head.size();
    AppendBytes(head, "LIST");
    AppendLE32(head, static_cast<std::uint32_t>(moviSize));
    AppendBytes(head, "movi");

    std::vector<std::uint8_t> idx;
    AppendBytes(idx, "idx1");
    AppendLE32(idx, frames * 16);
    // Everything after the 8-byte RIFF header: the movi LIST header and body, the idx1 header and
    // 16 bytes per index entry.
    const std::uint64_t riffSize = moviPos + 8 + moviSize + idx.size() + frames * 16 - 8;
    qv::PutLE32(head, 4, static_cast<std::uint32_t>(riffSize));

    int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::pwrite(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) return 1;
    // The first chunk follows the movi LIST header (8 bytes) and its "movi" tag (4 bytes).
    std::uint64_t off = moviPos + 12;
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::vector<std::uint8_t> ch;
        AppendBytes(ch, "00db");
        AppendLE32(ch, frameSize);
        // Only the 8-byte chunk header is written; the frame data are skipped over, so they stay
        // holes in the file.
        if (::pwrite(fd, ch.data(), ch.size(), static_cast<off_t>(off)) != 8) return 1;
        AppendBytes(idx, "00db");
        AppendLE32(idx, 0x10);
        // Offsets count from the "movi" tag, so the first frame gets 4.
        AppendLE32(idx, static_cast<std::uint32_t>(off - moviPos - 8));
        AppendLE32(idx, frameSize);
        off += 8 + frameSize;
    }
    // Writing the index past the last frame sets the file's full length while the frame data take
    // no disk space.
    if (::pwrite(fd, idx.data(), idx.size(), static_cast<off_t>(off)) != static_cast<ssize_t>(idx.size()))
        return 1;
    return ::close(fd) == 0 ? 0 : 1;
}
