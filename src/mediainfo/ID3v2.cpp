#include "mediainfo/ID3v2.h"

#include <algorithm>
#include <cstring>

#include "mediainfo/ID3v1.h"
#include "mediainfo/TagText.h"
#include "platform/Bytes.h"
#include "platform/TextCodec.h"

namespace qv {

const std::array<ID3FrameId, kID3FrameCount> kID3Frames = {{
    {ID3Frame::Title, "TIT2", "TT2"},
    {ID3Frame::Artist, "TPE1", "TP1"},
    {ID3Frame::Album, "TALB", "TAL"},
    {ID3Frame::Track, "TRCK", "TRK"},
    {ID3Frame::Year, "TYER", "TYE"},
    {ID3Frame::Genre, "TCON", "TCO"},
    {ID3Frame::Comment, "COMM", "COM"},
    {ID3Frame::Composer, "TCOM", "TCM"},
    {ID3Frame::Encoder, "TENC", "TEN"},
    {ID3Frame::Copyright, "TCOP", "TCR"},
    {ID3Frame::Language, "TLAN", "TLA"},
    {ID3Frame::Link, "WXXX", "WXX"},
    {ID3Frame::RecordingTime, "TDRC", "TOR"},
    {ID3Frame::OrigArtist, "TOPE", "TOA"},
    {ID3Frame::ContentGroup, "TIT1", "TT1"},
    {ID3Frame::OrigAlbum, "TOAL", "TOT"},
    {ID3Frame::Size, "TSIZ", "TSI"},
}};

namespace {

constexpr std::size_t Idx(ID3Frame f) {
    return static_cast<std::size_t>(f);
}

bool IsFrameIdChar(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What may follow a frame: another frame, padding, or the end of the frame area.
bool PlausibleNextFrame(MediaFile& file, std::int64_t pos, std::int64_t end) {
    if (pos == end) return true;
    if (pos > end) return false;
    const ByteView id = file.ReadAt(static_cast<std::uint64_t>(pos), 4);
    if (id.empty()) return false;
    if (id.u8(0) == 0) return true;
    if (id.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (!IsFrameIdChar(id.u8(i))) return false;
    return true;
}

// Removes the 0x00 that unsynchronisation puts after every 0xFF (from `from` on).
void Resynchronise(std::vector<std::uint8_t>& d, std::size_t from = 0) {
    std::size_t w = from;
    for (std::size_t r = from; r < d.size(); ++r) {
        d[w++] = d[r];
        if (d[r] == 0xFF && r + 1 < d.size() && d[r + 1] == 0) ++r;
    }
    d.resize(w);
}

std::string DecodeText(std::uint8_t encoding, ByteView b) {
    std::string_view raw(reinterpret_cast<const char*>(b.data()), b.size());
    switch (encoding) {
    case 0:
        return Latin1TagText(UpToNul(raw));
    case 1:
        return Utf16BomToUtf8(b, false);
    case 2:
        return Utf16BomToUtf8(b, true);
    case 3:
        return Utf8OrLatin1(UpToNul(raw));
    default:
        return {};
    }
}

// A text after a zero-terminated description (COMM, WXXX); skip is 4 with a language code.
// With `description` set, the description itself instead.
std::string DescribedText(const std::vector<std::uint8_t>& data, std::size_t skip, bool urlIsLatin1,
                          bool description = false) {
    if (data.empty()) return {};
    const std::uint8_t e = data[0];
    ByteView rest = ByteView(data).sub(skip);
    std::size_t textAt = rest.size();
    bool found = false;
    if (e == 1 || e == 2) {
        for (std::size_t i = 0; i + 1 < rest.size(); i += 2)
            if (rest.u8(i) == 0 && rest.u8(i + 1) == 0) {
                textAt = i + 2, found = true;
                break;
            }
    } else {
        for (std::size_t i = 0; i < rest.size(); ++i)
            if (rest.u8(i) == 0) {
                textAt = i + 1, found = true;
                break;
            }
    }
    if (!found) textAt = 0; // no description terminator: the whole rest is the text
    if (description) return found ? DecodeText(e, rest.sub(0, textAt)) : std::string();
    ByteView text = rest.sub(textAt);
    const std::string s = urlIsLatin1 ? DecodeText(0, text) : DecodeText(e, text);
    return std::string(TrimControl(s));
}

// A content type as the player shows it: an ID3v1 genre written as a number, alone ("17") or in
// parentheses ("(17)"), is that genre's name; text after parentheses ("(17)Rock music") is the
// name the tag gives; (RX) and (CR) are remix and cover.
std::string GenreText(std::string g) {
    if (auto n = DecimalNumber(g); n && *n >= 0 && *n < kID3v1GenreCount)
        return std::string(ID3v1GenreName(static_cast<int>(*n)));
    const std::size_t close = g.rfind(')');
    if (close == std::string::npos || g[0] != '(') return g;
    std::string rest(TrimControl(std::string_view(g).substr(close + 1)));
    if (!rest.empty()) return rest;
    const std::size_t open = g.rfind('(', close);
    const std::string inner = g.substr(open + 1, close - open - 1);
    if (inner == "RX") return "Remix";
    if (inner == "CR") return "Cover";
    if (auto n = DecimalNumber(inner); n && *n >= 0 && *n < kID3v1GenreCount)
        return std::string(ID3v1GenreName(static_cast<int>(*n)));
    return {};
}

} // namespace

std::string ID3FrameText(const std::vector<std::uint8_t>& data) {
    if (data.empty()) return {};
    return std::string(TrimControl(DecodeText(data[0], ByteView(data).sub(1))));
}

void TID3v2::Reset() {
    exists_ = false;
    version_ = 0;
    tagSize_ = 0;
    for (auto& f : frames_)
        f.clear();
    comments_.clear();
    for (std::string* s : {&title_, &artist_, &album_, &trackText_, &year_, &genre_, &comment_, &composer_,
                           &encoder_, &copyright_, &language_, &link_, &sizeText_})
        s->clear();
    track_ = 0;
}

bool TID3v2::Read(const std::string& fileName) {
    Reset();
    MediaFile file;
    if (!file.Open(fileName)) return false;
    return Read(file);
}

bool TID3v2::Read(MediaBytes bytes) {
    MediaFile file;
    file.Open(bytes);
    return Read(file);
}

bool TID3v2::Read(MediaFile& file) {
    Reset();
    ByteView h;
    if (!file.ReadExact(0, 10, h)) return false;
    if (!h.matches(0, "ID3")) return true;
    exists_ = true;
    version_ = h.u8(3);
    const std::uint8_t flags = h.u8(5);
    // The size bytes are added as they stand: a writer that broke the 7-bit rule still gets the
    // audio searched where its size says.
    std::uint64_t size = (std::uint64_t(h.u8(6)) << 21) + (std::uint64_t(h.u8(7)) << 14) +
                         (std::uint64_t(h.u8(8)) << 7) + h.u8(9) + ((flags & 0x10) ? 20 : 10);
    tagSize_ = size > file.Size() ? 0 : static_cast<std::uint32_t>(size);
    if (version_ < 2 || version_ > 4 || tagSize_ == 0) return true;

    std::int64_t end =
        std::min<std::int64_t>(tagSize_ - ((flags & 0x10) ? 10 : 0), static_cast<std::int64_t>(file.Size()));
    // Before 2.4, unsynchronisation covers the whole tag, frame headers and sizes included: it is
    // undone over the tag first, and the frames are read from the result.
    MediaFile resynced;
    std::vector<std::uint8_t> tag;
    MediaFile* frames = &file;
    if ((flags & 0x80) && version_ < 4) {
        const ByteView b = file.ReadAt(0, static_cast<std::size_t>(std::min<std::int64_t>(end, kMaxUnsyncTag)));
        tag.assign(b.data(), b.data() + b.size());
        Resynchronise(tag, 10);
        resynced.Open(MediaBytes(tag));
        frames = &resynced;
        end = static_cast<std::int64_t>(tag.size());
    }
    std::int64_t start = 10;
    if ((flags & 0x40) && version_ >= 3) {
        // An extended header: its size excludes itself in 2.3 and includes itself in 2.4.
        ByteView xv;
        if (!frames->ReadExact(10, 4, xv)) return true;
        start += version_ == 3 ? std::int64_t(xv.be32(0)) + 4 : std::int64_t(xv.synchsafe32(0));
    }
    ReadFrames(*frames, start, end, (flags & 0x80) != 0 && version_ == 4);
    Derive();
    return true;
}

void TID3v2::ReadFrames(MediaFile& file, std::int64_t pos, std::int64_t end, bool tagUnsync) {
    const bool v22 = version_ == 2;
    const std::size_t headerSize = v22 ? 6 : 10;
    std::uint8_t hb[10];
    std::vector<std::uint8_t> data;
    // Every step moves on by at least a frame header, so the walk is linear in the tag's size.
    while (pos < end) {
        ByteView header;
        if (!file.ReadExact(static_cast<std::uint64_t>(pos), headerSize, header)) return;
        // A copy: the look-ahead below reads elsewhere before the flags are taken.
        std::memcpy(hb, header.data(), headerSize);
        if (hb[0] < 'A' || hb[0] > 'Z') return;
        const ByteView hv(hb, headerSize);
        std::int64_t size;
        if (v22) {
            size = hv.be24(3);
        } else if (version_ == 3) {
            size = hv.be32(4);
        } else {
            // 2.4 sizes are synchsafe, but some writers store plain sizes: take the plain reading
            // when the synchsafe one lands on garbage and the plain one does not.
            const std::uint32_t plain = hv.be32(4);
            size = hv.synchsafe32(4);
            if ((plain & 0x80808080u) != 0) {
                size = plain;
            } else if (size != plain && !PlausibleNextFrame(file, pos + 10 + size, end) &&
                       PlausibleNextFrame(file, pos + 10 + plain, end)) {
                size = plain;
            }
        }
        const std::int64_t dataAt = pos + static_cast<std::int64_t>(headerSize);
        const std::int64_t next = dataAt + size;

        std::size_t skip = 0;
        bool unsync = false, ignore = false;
        if (version_ == 3) {
            ignore = (hb[9] & 0xC0) != 0; // compressed or encrypted
            if (hb[9] & 0x20) skip = 1;   // grouping identity
        } else if (version_ == 4) {
            ignore = (hb[9] & 0x0C) != 0; // compressed or encrypted
            if (hb[9] & 0x40) skip += 1;  // grouping identity
            if (hb[9] & 0x01) skip += 4;  // data length indicator
            // In 2.4 the tag's flag says that every frame is unsynchronised, each frame for itself.
            unsync = tagUnsync || (hb[9] & 0x02) != 0;
        }

        const std::string_view id(reinterpret_cast<const char*>(hb), v22 ? 3 : 4);
        const ID3FrameId* entry = nullptr;
        for (const ID3FrameId& f : kID3Frames)
            if (id == (v22 ? f.id3 : f.id4)) entry = &f;
        if (entry && !ignore && static_cast<std::int64_t>(skip) < size) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::int64_t>(size - std::int64_t(skip), kMaxFrameData));
            const ByteView d = file.ReadAt(static_cast<std::uint64_t>(dataAt) + skip, want);
            if (file.LastReadFailed()) return;
            data.assign(d.data(), d.data() + d.size());
            if (unsync) Resynchronise(data);
            if (!data.empty() && data[0] <= 3) {
                if (entry->frame == ID3Frame::Comment) comments_.push_back(data);
                frames_[Idx(entry->frame)] = data;
            }
        }
        pos = next;
    }
}

void TID3v2::Derive() {
    auto text = [&](ID3Frame f) { return ID3FrameText(frames_[Idx(f)]); };
    auto either = [&](ID3Frame a, ID3Frame b) {
        std::string s = text(a);
        return s.empty() ? text(b) : s;
    };
    title_ = either(ID3Frame::Title, ID3Frame::ContentGroup);
    artist_ = either(ID3Frame::Artist, ID3Frame::OrigArtist);
    album_ = either(ID3Frame::Album, ID3Frame::OrigAlbum);
    trackText_ = text(ID3Frame::Track);
    track_ = static_cast<std::uint16_t>(
        DecimalNumber(std::string_view(trackText_).substr(0, trackText_.find('/'))).value_or(0));
    year_ = text(ID3Frame::Year);
    if (year_.empty()) {
        const std::string t = text(ID3Frame::RecordingTime);
        year_ = std::string(Utf8Cut(t, 4));
    }
    genre_ = GenreText(text(ID3Frame::Genre));
    // Of several comments the one without a description is the comment; iTunes keeps its
    // gapless and volume data in described ones ("iTunSMPB", "iTunNORM").
    comment_.clear();
    for (const std::vector<std::uint8_t>& c : comments_) {
        const std::string description = DescribedText(c, 4, false, true);
        if (description.rfind("iTun", 0) == 0) continue;
        comment_ = DescribedText(c, 4, false);
        if (TrimControl(description).empty()) break;
    }
    link_ = DescribedText(frames_[Idx(ID3Frame::Link)], 1, true);
    composer_ = text(ID3Frame::Composer);
    encoder_ = text(ID3Frame::Encoder);
    copyright_ = text(ID3Frame::Copyright);
    language_ = text(ID3Frame::Language);
    sizeText_ = text(ID3Frame::Size);
}

} // namespace qv
