#include "mediainfo/AVIInfo.h"

#include <algorithm>
#include <string_view>

#include "mediainfo/ReaderUtil.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

constexpr std::uint32_t Id(std::string_view s) {
    return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
           std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

constexpr std::string_view kScanIds[] = {"INFO", "AVIH", "IART", "ICMT", "ICOP", "INAM", "IPRD",
                                         "ISBJ", "ISRC", "STRF", "DISP", "STRH", "STRD", "MOVI",
                                         "IDX1", "JUNK", "PRMI", "LIST", "IGNR", "ILNG", "ISFT"};

struct InfoSlot {
    std::string_view id;
    std::string TMediaInfoRec::*slot;
};
constexpr InfoSlot kInfoSlots[] = {
    {"IART", &TMediaInfoRec::Artist},    {"ICMT", &TMediaInfoRec::Comment},
    {"ICOP", &TMediaInfoRec::Copyright}, {"INAM", &TMediaInfoRec::Title},
    {"IPRD", &TMediaInfoRec::Product},   {"ISRC", &TMediaInfoRec::Source},
    {"ISBJ", &TMediaInfoRec::Subject},   {"DISP", &TMediaInfoRec::DisplayName},
    {"IGNR", &TMediaInfoRec::Genre},     {"ILNG", &TMediaInfoRec::Language},
    {"ISFT", &TMediaInfoRec::Software},
};

constexpr std::size_t kScanBlock = 64 * 1024;
constexpr std::size_t kIndexBlock = 64 * 1024; // whole 16-byte entries
constexpr std::size_t kMaxItemText = 2144;
constexpr std::size_t kMainHeaderSize = 56;

std::uint32_t UpperId(ByteView b, std::size_t off) {
    std::uint32_t v = b.le32(off);
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t c = (v >> shift) & 0xFF;
        if (c >= 'a' && c <= 'z') v -= 0x20u << shift;
    }
    return v;
}

// First bytes (either case) that can start a known identifier: a quick reject for the byte-wise scan.
struct FirstBytes {
    bool can[256] = {};
    constexpr FirstBytes() {
        for (std::string_view id : kScanIds) {
            can[std::uint8_t(id[0])] = true;
            can[std::uint8_t(id[0] + 0x20)] = true;
        }
    }
};
constexpr FirstBytes kFirst;

bool IsScanId(std::uint32_t upper) {
    for (std::string_view id : kScanIds)
        if (Id(id) == upper) return true;
    return false;
}

std::string IdText(std::uint32_t v) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// INFO texts are meant to be ASCII; writers store UTF-8 or a Latin-1 code page. A text cut at
// the item limit may end inside a UTF-8 sequence, which does not make it Latin-1.
std::string InfoText(std::string_view raw, bool cut) {
    std::string_view whole = raw;
    if (cut) {
        std::size_t n = raw.size();
        std::size_t back = 0;
        while (back < 3 && back < n && (static_cast<unsigned char>(raw[n - 1 - back]) & 0xC0) == 0x80)
            ++back;
        if (back < n) {
            unsigned char lead = static_cast<unsigned char>(raw[n - 1 - back]);
            std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (need > back + 1) whole = raw.substr(0, n - 1 - back);
        }
    }
    return IsValidUtf8(whole) ? std::string(whole) : Latin1ToUtf8(raw);
}

bool ReadChunkHeader(ReadCursor& c, std::string& id, std::uint32_t& size) {
    ByteView b;
    if (!c.Read(8, b)) return false;
    id = b.fourcc(0);
    size = b.le32(4);
    return true;
}

bool ReadFourcc(ReadCursor& c, std::string& id) {
    ByteView b;
    if (!c.Read(4, b)) return false;
    id = b.fourcc(0);
    return true;
}

std::int32_t ClampInt32(std::uint64_t v) {
    return v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(v);
}

// The stream lists after "avih" inside the header list. Video formats go to slot 0, each audio
// format to a new slot while there is one.
void WalkStreamLists(ReadCursor& c, std::uint64_t chunkData, std::uint64_t chunkSize, std::uint64_t listEnd,
                     TMediaInfoRec& record) {
    while (c.Pos() < listEnd) {
        c.Seek(chunkData + chunkSize); // odd sizes are not rounded up
        std::string id;
        std::uint32_t size = 0;
        if (!ReadChunkHeader(c, id, size)) return;
        chunkData = c.Pos();
        chunkSize = size;
        if (id == "strc") continue;
        if (id != "LIST") return;
        std::string type, streamType;
        std::uint32_t strhSize = 0;
        if (!ReadFourcc(c, type) || type != "strl") return;
        if (!ReadChunkHeader(c, id, strhSize) || id != "strh") return;
        std::uint64_t strhData = c.Pos();
        if (!ReadFourcc(c, streamType)) return;
        c.Seek(strhData + strhSize);
        ByteView f;
        std::uint32_t strfSize = 0;
        if (streamType == "vids") {
            if (ReadChunkHeader(c, id, strfSize) && id == "strf" && c.Read(20, f)) {
                record.Streams[0].Compression = f.les32(16);
                record.Streams[0].BitCount = f.le16(14);
            }
        } else if (streamType == "auds") {
            if (ReadChunkHeader(c, id, strfSize) && id == "strf" && c.Read(12, f) &&
                record.StreamCount < static_cast<std::int32_t>(kMaxStreams)) {
                TStreamInfo& s = record.Streams[static_cast<std::size_t>(record.StreamCount++)];
                s.Kind = skAudio;
                s.Compression = f.le16(0);
                s.Channels = f.le16(2);
                s.SampleRate = f.les32(4);
                s.BitRate = ClampInt32(std::uint64_t(f.le32(8)) * 8 / 1000);
            }
        }
        c.Seek(chunkData + chunkSize); // past the LIST
    }
}

} // namespace

bool ScanChunks(MediaFile& file, TTagList& list, std::chrono::milliseconds timeLimit) {
    list = TTagList{};
    const std::uint64_t size = file.Size();
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t p = 0;
    while (size > 4 && p < size - 4) {
        if (std::chrono::steady_clock::now() - start > timeLimit) return false;
        ByteView w = file.Window(p, 8, kScanBlock);
        if (w.size() < 4) return true;
        // The byte-wise search, inside the buffered window.
        std::size_t last = static_cast<std::size_t>(std::min<std::uint64_t>(w.size() - 4, size - 5 - p));
        std::size_t i = 0;
        while (i <= last && !(kFirst.can[w.u8(i)] && IsScanId(UpperId(w, i))))
            ++i;
        p += i;
        if (i > last) continue;

        std::uint32_t id = UpperId(w, i);
        ByteView sizeField = file.ReadAt(p + 4, 4, kScanBlock);
        if (sizeField.size() < 4) return true;
        std::uint64_t n = sizeField.le32(0);
        std::uint64_t entrySize = n;
        std::uint64_t next = p + 8;
        if (id == Id("MOVI") || id == Id("INFO")) {
            if (p < 4) return true;
            ByteView listSize = file.ReadAt(p - 4, 4, kScanBlock);
            if (listSize.size() < 4) return true;
            entrySize = listSize.le32(0);
            // A movie list too small to hold its own type would not move the scan forward.
            next = id == Id("MOVI") ? p + std::max<std::uint64_t>(entrySize, 4) : p + 4;
        } else if (id == Id("JUNK") || id == Id("DISP") || id == Id("IDX1")) {
            next = p + 8 + n;
        }
        if (list.Count >= TTagList::kCapacity) return true;
        TTagEntry& e = list.Entries[list.Count++];
        e.Id = IdText(id);
        e.Position = p + 4;
        e.Size = entrySize;
        p = next;
    }
    return true;
}

std::string ReadItemText(MediaFile& file, const TTagList& list, std::size_t index) {
    if (index >= list.Count) return {};
    const TTagEntry& e = list.Entries[index];
    ByteView b =
        file.ReadAt(e.Position + 4, static_cast<std::size_t>(std::min<std::uint64_t>(e.Size, kMaxItemText)));
    std::string text;
    text.reserve(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b.u8(i) != 0) text.push_back(static_cast<char>(b.u8(i)));
    return text;
}

void ReadInfoItems(MediaFile& file, TTagList& list, TMediaInfoRec& record) {
    for (std::size_t i = 0; i < list.Count; ++i) {
        const std::string& id = list.Entries[i].Id;
        if (id == "IDX1") list.Idx1 = static_cast<int>(i);
        if (id == "MOVI") list.Movi = static_cast<int>(i);
        if (id == "INFO") list.Info = static_cast<int>(i);
        for (const InfoSlot& s : kInfoSlots)
            if (id == s.id)
                SetTag(record.*s.slot,
                       InfoText(ReadItemText(file, list, i), list.Entries[i].Size > kMaxItemText));
    }
}

void ReadIndex(MediaFile& file, const TTagList& list, TMediaInfoRec& record, std::uint32_t totalFrames) {
    if (list.Idx1 < 0 || list.Idx1 >= list.Count) return;
    const TTagEntry& e = list.Entries[static_cast<std::size_t>(list.Idx1)];
    std::uint64_t pos = e.Position + 4;
    std::uint64_t remaining = e.Size;
    std::uint64_t keyFrames = 0, videoBytes = 0;
    TStreamInfo& video = record.Streams[0];
    while (remaining > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kIndexBlock));
        ByteView b = file.ReadAt(pos, want, want);
        if (b.size() < 16) { // the index claims more than the file holds
            SetSlotText(video.TypeText, "BAD HEADER !!!", kTypeTextCapacity);
            return;
        }
        for (std::size_t off = 0; off + 16 <= b.size(); off += 16) {
            if (b.u8(off) != '0' || b.u8(off + 1) != '0') continue;
            videoBytes += b.le32(off + 12);
            if (b.le32(off + 4) & 0x10) ++keyFrames;
        }
        pos += b.size();
        remaining -= b.size();
    }
    video.KeyFrames = ClampInt32(keyFrames);
    video.VBitRate =
        totalFrames > 0 ? static_cast<double>(videoBytes) * video.FrameRate / (totalFrames * 125.0) : 0.0;
}

namespace {

bool ReadAviInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& record, bool fast) {
    ReadCursor c(file);
    std::string id;
    std::uint32_t size = 0, listSize = 0, avihSize = 0;
    if (!ReadChunkHeader(c, id, size) || id != "RIFF") return false;
    if (!ReadFourcc(c, id) || id != "AVI ") return false;
    if (!ReadChunkHeader(c, id, listSize) || id != "LIST") return false;
    std::uint64_t listData = c.Pos();
    if (!ReadFourcc(c, id) || id != "hdrl") return false;
    if (!ReadChunkHeader(c, id, avihSize) || id != "avih") return false;
    std::uint64_t avihData = c.Pos();
    ByteView h;
    if (!c.Read(kMainHeaderSize, h)) return false;

    const std::uint32_t microSecPerFrame = h.le32(0);
    const std::uint32_t totalFrames = h.le32(16);
    record.StreamCount = 1;
    TStreamInfo& video = record.Streams[0];
    video.Kind = skVideo;
    video.Width = h.les32(32);
    video.Height = h.les32(36);
    video.Duration = totalFrames * (microSecPerFrame / 1000.0) / 60000.0 * 60.0;
    video.FrameRate = microSecPerFrame > 0 ? 1000000.0 / microSecPerFrame : 0.0;

    WalkStreamLists(c, avihData, avihSize, listData + listSize, record);

    record.FileSize = static_cast<std::int32_t>(file.Size());
    SetSlotText(record.FileName, fileName, kFileNameCapacity);
    TTagList list;
    if (!fast && ScanChunks(file, list)) {
        ReadInfoItems(file, list, record);
        ReadIndex(file, list, record, totalFrames);
    }
    // The whole file's rate less the audio streams: an estimate of the video's share.
    if (video.Duration > 0) {
        double audio = 0;
        for (std::int32_t i = 1; i < record.StreamCount; ++i)
            audio += record.Streams[static_cast<std::size_t>(i)].BitRate;
        double rate = static_cast<double>(file.Size()) * 8.0 / video.Duration / 1000.0 - audio;
        video.BitRate = rate > 0 ? RoundToInt32(rate) : 0;
    }
    return true;
}

} // namespace

bool ReadAviInfo(const std::string& fileName, TMediaInfoRec& record, bool fast) {
    MediaFile file;
    return file.Open(fileName) && ReadAviInfo(file, fileName, record, fast);
}

bool ReadAviInfo(MediaBytes bytes, TMediaInfoRec& record, bool fast) {
    MediaFile file;
    file.Open(bytes);
    return ReadAviInfo(file, std::string(), record, fast);
}

} // namespace qv
