/*
 * Picks our own format reader by file extension and falls back to the platform detector when there
 * is no reader or it fails. Both CollectMediaInfo overloads return at once when the record already
 * names the file, clear the record before reading, and clear FileName before the fallback, which
 * refuses a record naming the same file. The WAVE reader starts from the canonical 44-byte layout
 * and corrects it by walking the chunks, gathering LIST INFO tags on the way. GetDisplayParts
 * derives an artist and a title from the tags or the path, and RequestMediaInfo runs one
 * collection on the caller's thread and reports through a callback.
 */
#include "mediainfo/VX_MediaInfo.h"

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <climits>
#include <cstring>

#include "core/MediaExtensions.h"
#include "mediainfo/AC3.h"
#include "mediainfo/AVIInfo.h"
#include "mediainfo/MPEGaudio.h"
#include "mediainfo/MediaFile.h"
#include "mediainfo/OggVorbis.h"
#include "mediainfo/VX_DS_MediaInfo.h"
#include "mediainfo/WMAfile.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

// Our own reader of each format that the extension table gives one.
MediaInfoReader ReaderFor(TInfoReaderId id) {
    // Only the AVI and MPEG readers receive the fast flag; the others ignore it.
    switch (id) {
    case TInfoReaderId::Avi:
        return [](const std::string& f, TMediaInfoRec& r, bool fast) { return ReadAviInfo(f, r, fast); };
    case TInfoReaderId::Mpeg:
        return [](const std::string& f, TMediaInfoRec& r, bool fast) { return ReadMpegInfo(f, r, fast); };
    case TInfoReaderId::Wave:
        return [](const std::string& f, TMediaInfoRec& r, bool) { return ReadWaveInfo(f, r); };
    case TInfoReaderId::Ogg:
        return [](const std::string& f, TMediaInfoRec& r, bool) { return ReadOggInfo(f, r); };
    case TInfoReaderId::Ac3:
        return [](const std::string& f, TMediaInfoRec& r, bool) { return ReadAc3Info(f, r); };
    case TInfoReaderId::Wma:
        return [](const std::string& f, TMediaInfoRec& r, bool) { return ReadWmaInfo(f, r); };
    case TInfoReaderId::None:
        break;
    }
    return nullptr;
}

} // namespace

MediaInfoReader ReaderForExtension(std::string_view extWithDot) {
    const TMediaExtRow* row = MediaExtOfDotted(extWithDot);
    // An unknown extension, or a row with no reader of our own, gives an empty reader.
    return row ? ReaderFor(row->reader) : nullptr;
}

bool CollectMediaInfo(TMediaInfoRec& record, const std::string& fileName, bool fast) {
    // A record that already names this file is returned as it is, without reading it again.
    if (record.FileName == fileName) return true;
    ClearMediaInfoRec(record);
    const TMediaExtRow* row = MediaExtOf(fileName);
    const MediaInfoReader reader = row ? ReaderFor(row->reader) : nullptr;
    if (reader && reader(fileName, record, fast)) return true;
    // A failed reader may already have set FileName; clearing it lets ReadDirectShowInfo go on
    // instead of returning false.
    record.FileName.clear();
    return ReadDirectShowInfo(record, fileName);
}

bool CollectMediaInfo(TMediaInfoRec& record, const std::string& fileName, bool fast, FileHandle file,
                      std::uint64_t size) {
    if (record.FileName == fileName) return true;
    const TMediaExtRow* row = MediaExtOf(fileName);
    MediaFile open;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    bool (*reader)(MediaFile&, const std::string&, TMediaInfoRec&, bool) = nullptr;
    switch (row ? row->reader : TInfoReaderId::None) {
    case TInfoReaderId::Mpeg:
        reader = [](MediaFile& f, const std::string& n, TMediaInfoRec& r, bool fast) { return ReadMpegInfo(f, n, r, fast); };
        break;
    case TInfoReaderId::Wave:
        reader = [](MediaFile& f, const std::string& n, TMediaInfoRec& r, bool) { return ReadWaveInfo(f, n, r); };
        break;
    case TInfoReaderId::Ogg:
        reader = [](MediaFile& f, const std::string& n, TMediaInfoRec& r, bool) { return ReadOggInfo(f, n, r); };
        break;
    case TInfoReaderId::Ac3:
        reader = [](MediaFile& f, const std::string& n, TMediaInfoRec& r, bool) { return ReadAc3Info(f, n, r); };
        break;
    case TInfoReaderId::Wma:
        reader = [](MediaFile& f, const std::string& n, TMediaInfoRec& r, bool) { return ReadWmaInfo(f, n, r); };
        break;
    case TInfoReaderId::Avi: // opened by name, under the tag editor's lock
    case TInfoReaderId::None:
        break;
    }
    // With no reader for an open handle, or no handle at all, the name-based overload does the
    // whole job.
    if (!reader || !file) return CollectMediaInfo(record, fileName, fast);
    // The handle moves into the MediaFile, and the size is the one the caller gave.
    open.Open(std::move(file), size);
    ClearMediaInfoRec(record);
    if (reader(open, fileName, record, fast)) return true;
    // The handle is closed before the fallback, which opens the file again by name.
    open.Close();
    record.FileName.clear();
    return ReadDirectShowInfo(record, fileName);
}

namespace {

// Each chunk step moves on by at least 8 bytes, so the walk always ends; the cap only bounds the
// work on a file made of many small chunks.
constexpr int kMaxWaveChunks = 64;

// The items of a LIST INFO chunk, [from, to), into the record's tag slots.
void ReadWaveInfoList(MediaFile& file, std::int64_t from, std::int64_t to, TMediaInfoRec& tags) {
    ByteView type;
    // from is the first item behind the list type, and any list whose type is not INFO adds
    // nothing.
    if (!file.ReadExact(static_cast<std::uint64_t>(from - 4), 4, type) || !type.matches(0, "INFO")) return;
    for (std::int64_t pos = from; pos + 8 <= to;) {
        ByteView c;
        if (!file.ReadExact(static_cast<std::uint64_t>(pos), 8, c)) return;
        const std::string id = c.fourcc(0);
        // An item length is clipped to the list end, so a length running past it ends the walk at
        // the next step.
        const std::int64_t len = std::min<std::int64_t>(c.le32(4), to - pos - 8);
        if (auto slot = InfoItemSlot(id)) {
            const ByteView t = file.ReadAt(static_cast<std::uint64_t>(pos + 8),
                                           static_cast<std::size_t>(std::min<std::int64_t>(len, 1024)));
            const std::string_view raw(reinterpret_cast<const char*>(t.data()), t.size());
            SetTag(tags.*slot, Utf8OrLatin1(raw.substr(0, raw.find('\0'))));
        }
        // Odd item lengths are padded to even: a 5-byte item puts the next one 8 + 5 + 1 = 14
        // bytes further on.
        pos += 8 + len + (len & 1);
    }
}

} // namespace

bool ReadWaveInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& record) {
    ByteView h;
    // A file shorter than 44 bytes is rejected before any chunk is looked at.
    if (!file.ReadExact(0, 44, h)) return false;
    if (!h.matches(8, "WAVE")) return false;

    // The canonical 44-byte layout is the default; the chunks say where the format and the data
    // really are (writers put LIST and other chunks first, and WAVE_FORMAT_EXTENSIBLE has a
    // longer format chunk).
    std::uint8_t fmt[16];
    std::memcpy(fmt, h.data() + 20, 16);
    std::int32_t subFormat = -1;
    // The data size at offset 40 holds only until a data chunk is found.
    std::int64_t dataSize = h.le32(40);
    bool fmtFound = false, dataFound = false;
    TMediaInfoRec tags;
    const std::int64_t size = static_cast<std::int64_t>(file.Size());
    // The INFO list may stand behind the data, so the walk goes on past it (a few chunks at most).
    int chunks = 0;
    // The step count is raised in the condition, so the 65th chunk header is never read; pos + 8
    // <= size makes sure a whole chunk header fits.
    for (std::int64_t pos = 12; pos + 8 <= size && ++chunks <= kMaxWaveChunks;) {
        ByteView c;
        if (!file.ReadExact(static_cast<std::uint64_t>(pos), 8, c)) break;
        const std::int64_t len = c.le32(4);
        if (!fmtFound && c.matches(0, "fmt ") && len >= 14) {
            // The oldest writers' 14-byte format chunk has no bits-per-sample field.
            const std::size_t n = len >= 16 ? 16 : 14;
            ByteView f;
            if (!file.ReadExact(static_cast<std::uint64_t>(pos) + 8, n, f)) break;
            std::memset(fmt, 0, sizeof fmt);
            std::memcpy(fmt, f.data(), n);
            fmtFound = true;
            // WAVE_FORMAT_EXTENSIBLE names its real format in the first two bytes of a sub-format
            // GUID of the standard family (....-0000-0010-8000-00AA00389B71).
            static constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                                0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            ByteView g;
            // Only a format chunk of at least 40 bytes whose GUID tail matches is replaced. The
            // GUID's first two bytes, read little-endian, then become the reported format tag.
            if (ByteView(fmt, 16).le16(0) == kWaveFormatExtensible && len >= 40 &&
                file.ReadExact(static_cast<std::uint64_t>(pos) + 8 + 24, 16, g) &&
                std::memcmp(g.data() + 2, kSubFormatTail, sizeof kSubFormatTail) == 0)
                subFormat = g.le16(0);
        } else if (c.matches(0, "LIST") && len >= 4) {
            // The list body runs from behind its id, size and list type (pos + 12) to the chunk
            // end, clipped to the file size.
            ReadWaveInfoList(file, pos + 12, std::min(pos + 8 + len, size), tags);
        } else if (!dataFound && c.matches(0, "data")) {
            // A streaming writer leaves the size open (0xFFFFFFFF): the data runs to the end.
            const std::int64_t rest = size - pos - 8;
            // Example: a 1000-byte file with data at 36 and length 0xFFFFFFFF gives rest = 1000 −
            // 36 − 8 = 956.
            dataSize = len > rest ? rest : len;
            dataFound = true;
        }
        // A 0xFFFFFFFF length moves pos past the end of the file, which ends the walk.
        pos += 8 + len + (len & 1);
    }
    // A format chunk without a data chunk gives zero length rather than the value at offset 40.
    // When neither chunk is found, the canonical defaults stay.
    if (fmtFound && !dataFound) dataSize = 0;

    const ByteView f(fmt, 16);
    TStreamInfo& s = SetSingleAudioStream(record, fileName, static_cast<std::uint64_t>(size),
                                          subFormat >= 0 ? subFormat : f.le16(0));
    s.Channels = f.le16(2);
    s.SampleRate = static_cast<std::int32_t>(std::min<std::uint32_t>(f.le32(4), INT32_MAX));
    const std::uint32_t bytesPerSec = f.le32(8);
    // Example: 176400 bytes per second give 1411.2, which rounds to 1411 kbit/s.
    s.BitRate = static_cast<std::int32_t>(std::nearbyint(double(bytesPerSec) * 8 / 1000));
    s.BitCount = f.le16(14);
    // Example: 1764000 data bytes at 176400 bytes per second give 10 s; a zero rate gives 0
    // instead of a division.
    s.Duration = bytesPerSec ? double(dataSize) / bytesPerSec : 0;
    // Only the slots the INFO list filled are copied, so an empty or missing item never clears
    // what the record already holds.
    for (std::string TMediaInfoRec::*slot : {&TMediaInfoRec::Artist, &TMediaInfoRec::Comment,
                                             &TMediaInfoRec::Copyright, &TMediaInfoRec::Title,
                                             &TMediaInfoRec::Product, &TMediaInfoRec::Source, &TMediaInfoRec::Subject,
                                             &TMediaInfoRec::Genre, &TMediaInfoRec::Language,
                                             &TMediaInfoRec::Software})
        if (!(tags.*slot).empty()) record.*slot = tags.*slot;
    return true;
}

bool ReadWaveInfo(const std::string& fileName, TMediaInfoRec& record) {
    MediaFile file;
    // A file that cannot be opened raises MediaFileError with the system's error text instead of
    // returning false.
    if (!file.Open(fileName)) throw MediaFileError(fileName, std::strerror(errno));
    return ReadWaveInfo(file, fileName, record);
}

bool ReadWaveInfo(MediaBytes bytes, TMediaInfoRec& record) {
    MediaFile file;
    file.Open(bytes);
    // Bytes held in memory carry no file name, so the record's name stays empty.
    return ReadWaveInfo(file, std::string(), record);
}

void GetDisplayParts(const TMediaInfoRec& record, std::string& artist, std::string& title) {
    artist.clear();
    title.clear();
    if (!record.Artist.empty()) {
        artist = record.Artist;
    } else {
        std::string_view dir = DirPart(record.FileName);
        // The directory part's last character, the separator, is dropped so that NamePart yields
        // the folder's own name as the artist.
        if (!dir.empty()) dir.remove_suffix(1);
        artist = std::string(NamePart(dir));
    }
    if (!record.Title.empty()) {
        title = record.Title;
    } else {
        std::string_view name = NamePart(record.FileName);
        // The title is cut at the first dot, not the last, so "Song.live.ogg" gives "Song".
        title = std::string(name.substr(0, name.find('.')));
    }
}

TMediaInfoThread::TMediaInfoThread(std::string fileName, TMediaInfoRec* record, std::uint16_t tag, bool fast,
                                   TMediaInfoCallback callback)
    : fileName_(std::move(fileName)), record_(record), tag_(tag), fast_(fast),
      callback_(std::move(callback)) {}

void TMediaInfoThread::Execute() {
    struct MarkTerminated {
        bool& flag;
        ~MarkTerminated() { flag = true; }
    } mark{terminated_};
    // A null record gives false, and the callback is still called with it.
    const bool ok = record_ && CollectMediaInfo(*record_, fileName_, fast_);
    if (callback_) callback_(ok, tag_);
}

void RequestMediaInfo(const std::string& fileName, TMediaInfoRec& record, std::uint16_t tag, bool fast,
                      TMediaInfoCallback callback) {
    TMediaInfoThread request(fileName, &record, tag, fast, std::move(callback));
    // The request runs on the caller's thread, so this returns only after the callback has run.
    request.Execute();
}

} // namespace qv
