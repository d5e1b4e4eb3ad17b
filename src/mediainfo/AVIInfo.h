// AVI files: the RIFF header list (main header, stream headers and formats, the OpenDML header),
// and, unless the caller wants it fast, a walk of the file's chunk structure for the INFO texts
// and the legacy index, whose key frames and video bytes it counts.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "mediainfo/MediaFile.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

// One identifier met by the chunk scan.
struct TTagEntry {
    std::string Id; // upper case
    std::uint64_t Position =
        0; // just after the identifier: the size field, or for MOVI and INFO the first sub-chunk
    std::uint64_t Size = 0; // the chunk's size field; for MOVI and INFO the enclosing LIST's size
};

struct TTagList {
    static constexpr std::size_t kCapacity = 41;
    std::uint8_t Count = 0;
    // Entry index of the last IDX1, MOVI and INFO entry (-1: none), set by ReadInfoItems.
    int Idx1 = -1, Movi = -1, Info = -1;
    std::array<TTagEntry, kCapacity> Entries;
};

inline constexpr std::chrono::milliseconds kChunkScanTimeLimit{3000};

// True once the main AVI header was read; the record is then filled as far as the file allowed.
bool ReadAviInfo(const std::string& fileName, TMediaInfoRec& record, bool fast);
bool ReadAviInfo(MediaBytes bytes, TMediaInfoRec& record, bool fast);

// The walk of the file's chunks (identifiers in any letter case): lists are walked into, every
// other chunk is passed by its size and movie lists are passed whole, so no text inside a chunk
// is ever taken for a chunk. It notes the text items (wherever they stand), the index and the
// movie and INFO lists. False only when it ran out of time; a read error, the end of the
// structure or a full list ends it with true.
bool ScanChunks(MediaFile& file, TTagList& list, std::chrono::milliseconds timeLimit = kChunkScanTimeLimit);

// The INFO texts of the scanned entries into the record's tag slots; notes the IDX1, MOVI and
// INFO entries in the list.
void ReadInfoItems(MediaFile& file, TTagList& list, TMediaInfoRec& record);

// The data of one scanned chunk as stored (at most 2144 bytes, zero bytes removed).
std::string ReadItemText(MediaFile& file, const TTagList& list, std::size_t index);

// Key frames and the video bit rate of the first stream from the legacy index.
void ReadIndex(MediaFile& file, const TTagList& list, TMediaInfoRec& record, std::uint32_t totalFrames);

} // namespace qv
