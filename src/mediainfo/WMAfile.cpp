#include "mediainfo/WMAfile.h"

#include <array>
#include <cstring>

#include "mediainfo/MediaFile.h"
#include "mediainfo/ReaderUtil.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

using Guid = std::array<std::uint8_t, 16>;

// The published ASF object GUIDs in their stored byte order.
constexpr Guid kHeaderObject = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFilePropertiesObject = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                        0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamPropertiesObject = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                          0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kContentDescriptionObject = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kExtendedContentDescriptionObject = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                                    0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};

bool IsGuid(ByteView b, const Guid& g) {
    return b.size() >= 16 && std::memcmp(b.data(), g.data(), 16) == 0;
}

enum TagField { tfTitle, tfArtist, tfAlbum, tfTrack, tfYear, tfGenre, tfComment, tfTrackNumber, tfCount };

struct ExtendedName {
    std::string_view name;
    TagField field;
};
constexpr ExtendedName kExtendedNames[] = {
    {"WM/TITLE", tfTitle}, {"WM/AUTHOR", tfArtist}, {"WM/ALBUMTITLE", tfAlbum},    {"WM/TRACK", tfTrack},
    {"WM/YEAR", tfYear},   {"WM/GENRE", tfGenre},   {"WM/DESCRIPTION", tfComment},
    // The track number as Windows Media Player and ffmpeg write it (WM/Track counts from 0 and is
    // only the fall-back), and ffmpeg's name for the comment.
    {"WM/TRACKNUMBER", tfTrackNumber}, {"DESCRIPTION", tfComment},
};

struct FileData {
    std::uint64_t fileSize = 0;
    std::uint32_t maxBitRate = 0; // bit/s
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0; // bytes/s
    // From the File Properties Object: play duration (100 ns units) and preroll (ms).
    bool hasPlayDuration = false;
    std::uint64_t playDuration = 0;
    std::uint64_t preroll = 0;
    std::array<std::string, tfCount> tags;
};

constexpr std::size_t kMaxTextUnits = 250;
constexpr std::uint32_t kMinObjectSize = 24; // GUID and 64-bit size
constexpr std::uint32_t kBroadcastFlag = 1;  // play duration and file size are not valid

// A text of n bytes: at most 250 UTF-16 units of it, the rest skipped.
bool ReadText(ReadCursor& c, std::uint16_t n, std::string& out) {
    std::size_t units = std::min<std::size_t>(n / 2, kMaxTextUnits);
    ByteView b;
    if (!c.Read(units * 2, b)) return false;
    out = Utf16ToUtf8(b, false);
    c.Skip(n - units * 2);
    return true;
}

bool ReadContentDescription(ReadCursor& c, FileData& data) {
    c.Skip(4);
    std::array<std::uint16_t, 5> lengths{};
    for (std::uint16_t& n : lengths)
        if (!c.LE16(n)) return false;
    // title, author, copyright, description, rating
    constexpr int kField[5] = {tfTitle, tfArtist, -1, tfComment, -1};
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        std::string text;
        if (!ReadText(c, lengths[i], text)) return false;
        if (kField[i] >= 0) data.tags[static_cast<std::size_t>(kField[i])] = std::move(text);
    }
    return true;
}

bool ReadExtendedContentDescription(ReadCursor& c, FileData& data) {
    c.Skip(4);
    std::uint16_t count = 0;
    if (!c.LE16(count)) return false;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t nameLength = 0, valueType = 0, valueLength = 0;
        std::string name;
        if (!c.LE16(nameLength) || !ReadText(c, nameLength, name)) return false;
        if (!c.LE16(valueType) || !c.LE16(valueLength)) return false;
        std::string key = AsciiUpper(Trim(name));
        if (valueType == 3 && valueLength == 4 && key == "WM/TRACKNUMBER") { // a DWORD
            std::uint32_t n = 0;
            if (!c.LE32(n)) return false;
            data.tags[tfTrackNumber] = std::to_string(n);
            continue;
        }
        if (valueType != 0) { // boolean, numbers, bytes: passed by their own length
            c.Skip(valueLength);
            continue;
        }
        std::string value;
        if (!ReadText(c, valueLength, value)) return false;
        for (const ExtendedName& e : kExtendedNames)
            if (key == e.name) data.tags[e.field] = std::move(value);
    }
    return true;
}

bool ReadFileData(MediaFile& file, FileData& data) {
    ReadCursor c(file);
    ByteView guid;
    if (!c.Read(16, guid)) return false;
    if (!IsGuid(guid, kHeaderObject)) return true; // not ASF: read, but no data
    std::uint32_t objectCount = 0;
    c.Skip(8);
    if (!c.LE32(objectCount)) return false;
    c.Skip(2);
    for (std::uint32_t i = 0; i < objectCount; ++i) {
        std::uint64_t start = c.Pos();
        // GUID and size in one read: a second read could refill the buffer the GUID lies in.
        ByteView header;
        if (!c.Read(20, header)) return false;
        guid = header.sub(0, 16);
        const std::uint32_t size = header.le32(16);
        // A size below the object's own header would not move the walk forward.
        if (size < kMinObjectSize) break;
        if (IsGuid(guid, kFilePropertiesObject)) {
            ByteView b;
            c.Seek(start + 64);
            if (!c.Read(40, b)) return false;
            data.playDuration = b.le64(0);
            data.preroll = b.le64(16);
            data.hasPlayDuration = (b.le32(24) & kBroadcastFlag) == 0;
            data.maxBitRate = b.le32(36);
        } else if (IsGuid(guid, kStreamPropertiesObject)) {
            c.Skip(58);
            if (!c.LE16(data.formatTag) || !c.LE16(data.channels) || !c.LE32(data.sampleRate) ||
                !c.LE32(data.byteRate))
                return false;
        } else if (IsGuid(guid, kContentDescriptionObject)) {
            if (!ReadContentDescription(c, data)) return false;
        } else if (IsGuid(guid, kExtendedContentDescriptionObject)) {
            if (!ReadExtendedContentDescription(c, data)) return false;
        }
        c.Seek(start + size);
    }
    return true;
}

// Rates up to the highest of WMA's codecs (lossless, some 1.5 Mbit/s) with room to spare; a
// 320 kbit/s file has a byte rate of 40000 and a maximum bit rate above 320000.
constexpr std::uint32_t kMaxBitRate = 10'000'000;
bool IsValidData(const FileData& d) {
    return d.maxBitRate > 0 && d.maxBitRate <= kMaxBitRate && (d.channels == 1 || d.channels == 2) &&
           d.sampleRate >= 8000 && d.sampleRate <= 96000 && d.byteRate > 0 && d.byteRate <= kMaxBitRate / 8;
}

} // namespace

bool TWMAfile::Read(const std::string& fileName) {
    Reset();
    MediaFile file;
    return file.Open(fileName) && Read(file);
}

bool TWMAfile::Read(MediaFile& file) {
    Reset();
    FileData data;
    data.fileSize = file.Size();
    if (!ReadFileData(file, data)) return false;
    if (!IsValidData(data)) return true;

    valid_ = true;
    fileSize_ = static_cast<std::uint32_t>(data.fileSize);
    channels_ = static_cast<std::uint8_t>(data.channels);
    sampleRate_ = static_cast<std::int32_t>(data.sampleRate);
    // The play duration counts the preroll; without it (broadcast files, no File Properties
    // Object) the estimate from the size takes the header for audio, which is far off for short
    // files.
    double played = static_cast<double>(data.playDuration) / 1e7 - static_cast<double>(data.preroll) / 1000.0;
    if (data.hasPlayDuration && played > 0)
        duration_ = played;
    else
        duration_ = static_cast<double>(data.fileSize) * 8.0 / data.maxBitRate;
    bitRate_ = static_cast<std::int32_t>(data.byteRate * 8 / 1000);
    title_ = Trim(data.tags[tfTitle]);
    artist_ = Trim(data.tags[tfArtist]);
    album_ = Trim(data.tags[tfAlbum]);
    const std::string& track = data.tags[tfTrackNumber].empty() ? data.tags[tfTrack] : data.tags[tfTrackNumber];
    track_ = DecimalOrZero(Trim(track));
    formatTag_ = data.formatTag;
    year_ = Trim(data.tags[tfYear]);
    genre_ = Trim(data.tags[tfGenre]);
    comment_ = Trim(data.tags[tfComment]);
    return true;
}

namespace {

bool FillWmaInfo(const TWMAfile& wma, const std::string& fileName, TMediaInfoRec& record) {
    if (!wma.Valid()) return false;
    // Version 1 keeps its own format tag, so that it is named apart from the later versions.
    TStreamInfo& s = SetSingleAudioStream(record, fileName, wma.FileSize(),
                                          wma.FormatTag() == kWaveFormatWmaV1 ? kWaveFormatWmaV1 : kWaveFormatWma);
    s.Duration = wma.Duration();
    s.Channels = wma.Channels();
    s.SampleRate = wma.SampleRate();
    s.BitRate = wma.BitRate();
    SetTag(record.Title, wma.Title());
    SetTag(record.Artist, wma.Artist());
    SetTag(record.Product, wma.Album());
    SetTag(record.Source, std::to_string(wma.Track()));
    SetTag(record.Subject, wma.Year());
    SetTag(record.Genre, wma.Genre());
    SetTag(record.Comment, wma.Comment());
    return true;
}

} // namespace

bool ReadWmaInfo(const std::string& fileName, TMediaInfoRec& record) {
    TWMAfile wma;
    return wma.Read(fileName) && FillWmaInfo(wma, fileName, record);
}

bool ReadWmaInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& record) {
    TWMAfile wma;
    return wma.Read(file) && FillWmaInfo(wma, fileName, record);
}

bool ReadWmaInfo(MediaBytes bytes, TMediaInfoRec& record) {
    MediaFile file;
    file.Open(bytes);
    TWMAfile wma;
    return wma.Read(file) && FillWmaInfo(wma, std::string(), record);
}

} // namespace qv
