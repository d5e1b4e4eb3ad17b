#include "mediainfo/AVIInfo.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "mediainfo/AVITagJournal.h"
#include "mediainfo/ReaderUtil.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

constexpr std::uint32_t Id(std::string_view s) {
    return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
           std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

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

// The chunks after "avih" inside the header list: the stream lists (video formats go to slot 0,
// each audio format to a new slot while there is one) and the OpenDML list, whose total frame
// count covers every RIFF form of the file. Other chunks between them (JUNK, strc ...) are passed.
void WalkHeaderList(ReadCursor& c, std::uint64_t chunkData, std::uint64_t chunkSize, std::uint64_t listEnd,
                    TMediaInfoRec& record, std::uint32_t& dmlhFrames) {
    while (c.Pos() < listEnd) {
        c.Seek(chunkData + chunkSize); // odd sizes are not rounded up
        std::string id;
        std::uint32_t size = 0;
        if (!ReadChunkHeader(c, id, size)) return;
        chunkData = c.Pos();
        chunkSize = size;
        if (id != "LIST") continue;
        std::string type, streamType;
        if (!ReadFourcc(c, type)) return;
        if (type == "odml") {
            std::uint32_t dmlhSize = 0;
            ByteView d;
            if (ReadChunkHeader(c, id, dmlhSize) && id == "dmlh" && dmlhSize >= 4 && c.Read(4, d))
                dmlhFrames = d.le32(0);
            continue;
        }
        if (type != "strl") continue;
        std::uint32_t strhSize = 0;
        if (!ReadChunkHeader(c, id, strhSize) || id != "strh") continue;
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
                s.SampleRate = ClampInt32(f.le32(4));
                s.BitRate = ClampInt32(std::uint64_t(f.le32(8)) * 8 / 1000);
            }
        }
    }
}

} // namespace

namespace {

// The walk of ScanChunks: the chunks of [pos, end) at one depth, lists walked into, movie lists
// and every other chunk's data passed by their sizes.
class ChunkWalk {
public:
    ChunkWalk(MediaFile& file, TTagList& list, std::chrono::milliseconds timeLimit)
        : file_(file), list_(list), timeLimit_(timeLimit), start_(std::chrono::steady_clock::now()) {}

    // False when time ran out; true when the region ended, the file ended or the list is full.
    bool Walk(std::uint64_t pos, std::uint64_t end, int depth) {
        if (depth > kMaxDepth) return true;
        while (pos <= end && end - pos >= 8) {
            if (std::chrono::steady_clock::now() - start_ > timeLimit_) return false;
            const ByteView h = file_.ReadAt(pos, 12, kScanBlock);
            if (h.size() < 8) return true;
            const std::uint32_t id = UpperId(h, 0);
            const std::uint64_t size = h.le32(4);
            const std::uint64_t data = pos + 8;
            // A chunk that claims more than its region holds is the region's last.
            const std::uint64_t dataEnd = size <= end - data ? data + size : end;
            std::uint64_t next = dataEnd + (size & 1);
            if (id == Id("LIST") || (id == Id("RIFF") && depth == 0)) {
                if (h.size() < 12) return true;
                const std::uint32_t type = UpperId(h, 8);
                // A list too small to hold its own type (an unfinished file's RIFF size of 0 among
                // them) is passed as its 12-byte header: what follows is walked at this level.
                if (size < 4) {
                    next = pos + 12;
                } else if (type == Id("MOVI")) {
                    if (!Add("MOVI", pos + 12, size)) return true;
                } else {
                    if (type == Id("INFO") && !Add("INFO", pos + 12, size)) return true;
                    if (!Walk(pos + 12, dataEnd, depth + 1)) return false;
                    if (list_.Count >= TTagList::kCapacity) return true;
                }
            } else if (IsItemId(id) || id == Id("IDX1")) {
                if (!Add(IdText(id), pos + 4, size)) return true;
            }
            if (next <= pos) return true;
            pos = next;
        }
        return true;
    }

private:
    static constexpr int kMaxDepth = 32;

    static bool IsItemId(std::uint32_t id) { return InfoItemSlot(IdText(id)) != nullptr; }

    bool Add(std::string id, std::uint64_t position, std::uint64_t size) {
        if (list_.Count >= TTagList::kCapacity) return false;
        TTagEntry& e = list_.Entries[list_.Count++];
        e.Id = std::move(id);
        e.Position = position;
        e.Size = size;
        return true;
    }

    MediaFile& file_;
    TTagList& list_;
    std::chrono::milliseconds timeLimit_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

bool ScanChunks(MediaFile& file, TTagList& list, std::chrono::milliseconds timeLimit) {
    list = TTagList{};
    ChunkWalk walk(file, list, timeLimit);
    return walk.Walk(0, file.Size(), 0);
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
        if (auto slot = InfoItemSlot(id))
            SetTag(record.*slot, InfoText(ReadItemText(file, list, i), list.Entries[i].Size > kMaxItemText));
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
    video.FrameRate = microSecPerFrame > 0 ? 1000000.0 / microSecPerFrame : 0.0;

    std::uint32_t dmlhFrames = 0;
    WalkHeaderList(c, avihData, avihSize, listData + listSize, record, dmlhFrames);
    // The main header counts the frames of the first RIFF form only; an OpenDML file says in its
    // own header how many the whole file holds.
    const std::uint32_t allFrames = std::max(totalFrames, dmlhFrames);
    video.Duration = allFrames * (microSecPerFrame / 1000.0) / 60000.0 * 60.0;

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
    // As the tag editor reads: under its shared lock, after undoing an interrupted tag write.
    FileHandle fd;
    std::optional<avitag::Journal> before;
    if (avitag::OpenAviForReading(fileName, fd, before) != itOk) return false;
    MediaFile file;
    if (!file.Open(std::move(fd))) return false;
    if (before) file.SetPatches(before->length, std::move(before->regions));
    return ReadAviInfo(file, fileName, record, fast);
}

bool ReadAviInfo(MediaBytes bytes, TMediaInfoRec& record, bool fast) {
    MediaFile file;
    file.Open(bytes);
    return ReadAviInfo(file, std::string(), record, fast);
}

} // namespace qv
