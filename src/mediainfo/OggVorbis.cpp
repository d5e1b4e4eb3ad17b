/*
 * Reads an Ogg Vorbis file's figures and comments into a TOggVorbis, then copies them into a media
 * information record. Read skips a leading ID3v2 tag and takes channels, rate and nominal bit rate
 * from the identification header on the first page. A PacketReader then walks the comment and
 * setup packets across pages, and the end of the setup header's page marks where the audio starts.
 * LastGranule scans back from the end of the file for the sample count. Duration, BitRate and
 * Valid derive from those stored figures, and FillOggInfo writes the record only for a valid file.
 */
#include "mediainfo/OggVorbis.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "mediainfo/MediaFile.h"
#include "mediainfo/ReaderUtil.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

// Bytes 0..26 of a page header; byte 26 is the segment count.
constexpr std::size_t kPageHeaderSize = 27; // before the segment table
// Only this many bytes of a comment field are kept; the rest of a longer field is skipped unread.
constexpr std::size_t kMaxFieldBytes = 250;

// fVendor's name is empty and the name loop starts at fTitle, so the vendor field is set only by
// position, never by a "NAME=" comment.
enum Field {
    fVendor,
    fTitle,
    fArtist,
    fAlbum,
    fTrack,
    fDate,
    fGenre,
    fComment,
    fPerformer,
    fDescription,
    fCount
};
constexpr std::array<std::string_view, fCount> kFieldNames = {
    "", "TITLE", "ARTIST", "ALBUM", "TRACKNUMBER", "DATE", "GENRE", "COMMENT", "PERFORMER", "DESCRIPTION"};

struct VendorVersion {
    std::string_view vendor, version;
};
// OggEncoderVersion matches a vendor text exactly against this table.
constexpr VendorVersion kVendorVersions[] = {
    {"Xiphophorus libVorbis I 20000508", "1.0 beta 1 or beta 2"},
    {"Xiphophorus libVorbis I 20001031", "1.0 beta 3"},
    {"Xiphophorus libVorbis I 20010225", "1.0 beta 4"},
    {"Xiphophorus libVorbis I 20010615", "1.0 rc1"},
    {"Xiphophorus libVorbis I 20010813", "1.0 rc2"},
    {"Xiphophorus libVorbis I 20010816 (gtune 1)", "1.0 RC2 GT1"},
    {"Xiphophorus libVorbis I 20011014 (GTune 2)", "1.0 RC2 GT2"},
    {"Xiphophorus libVorbis I 20011217", "1.0 rc3"},
    {"Xiphophorus libVorbis I 20011231", "1.0 rc3"},
    {"Xiph.Org libVorbis I 20020717", "1.0"},
    {"Xiph.Org/Sjeng.Org libVorbis I 20020717 (GTune 3, beta 1)", "1.0 GT3b1"},
    {"Xiph.Org libVorbis I 20030308", "Post 1.0 CVS"},
    {"Xiph.Org libVorbis I 20030909 (1.0.1)", "1.0.1"},
    {"Xiph.Org libVorbis I 20030909", "1.0.1"},
    {"Xiph.Org/Sjeng.Org libVorbis I 20030909 (GTune 3, beta 2) EXPERIMENTAL", "Experimental GT3b2"},
    {"Xiph.Org libVorbis I 20031230 (1.0.1)", "Post 1.0.1 CVS"},
    {"Xiph.Org/Sjeng.Org libVorbis I 20031230 (GTune 3, beta 2)", "GT3b2"},
    {"AO; aoTuV b2 [20040420]  (based on Xiph.Org's 1.0.1)", "1.0.1 aoTuV beta 2"},
    {"Xiph.Org libVorbis I 20040629", "1.1"},
    {"Xiph.Org libVorbis I 20040920", "1.1 with impulse_trigger_profile"},
    {"AO; aoTuV b3 [20041120] (based on Xiph.Org's libVorbis)", "1.1 aoTuV beta 3"},
};

// The bytes of one packet that may go on over several pages: the page bodies are joined by their
// segment tables, and the packet ends with the first segment shorter than 255 bytes.
class PacketReader {
public:
    // No page is read yet; the first Read, Skip or NextPacket loads firstPage.
    PacketReader(MediaFile& file, std::uint64_t firstPage) : file_(file), nextPage_(firstPage) {}

    // On failure out holds the bytes that were read before the stop.
    bool Read(std::size_t n, std::string& out) {
        out.clear();
        return Advance(n, &out);
    }
    // A skip reads only page headers and lacing tables, never the skipped bytes.
    bool Skip(std::uint64_t n) { return Advance(n, nullptr); }
    // Passes the rest of the current packet and starts on the next one.
    bool NextPacket() {
        // Goes segment by segment until one under 255 is passed. If Advance already finished the
        // packet, only the flag is cleared; lacing 255,255,10 ends a 520-byte packet after the
        // third segment.
        while (!ended_) {
            if (seg_ >= lacing_.size()) {
                if (!NextPage()) return false;
                continue;
            }
            // A 255 segment means the packet continues, possibly on the next page.
            if (lacing_[seg_] < 255) ended_ = true;
            segPos_ += lacing_[seg_];
            ++seg_;
            offset_ = 0;
        }
        ended_ = false;
        return true;
    }
    // Where the page that holds the current position ends.
    std::uint64_t PageEnd() const { return nextPage_; }
    // The four bytes may straddle a segment or page boundary.
    bool LE32(std::uint32_t& v) {
        std::string b;
        if (!Read(4, b)) return false;
        v = ByteView(b).le32(0);
        return true;
    }

private:
    // For example, a page with lacing 255,255,10 at offset P has its body at P+30 and the next
    // page at P+550.
    bool NextPage() {
        ByteView h;
        if (!file_.ReadExact(nextPage_, kPageHeaderSize, h) || !h.matches(0, "OggS")) return false;
        std::size_t segments = h.u8(26);
        ByteView table;
        if (!file_.ReadExact(nextPage_ + kPageHeaderSize, segments, table)) return false;
        lacing_.assign(table.data(), table.data() + table.size());
        segPos_ = nextPage_ + kPageHeaderSize + segments;
        nextPage_ = segPos_;
        for (std::uint8_t l : lacing_)
            nextPage_ += l;
        seg_ = 0;
        offset_ = 0;
        return true;
    }

    // Consumes n bytes, copying them only when out is given. It fails if the packet ends first,
    // and a segment of length 0 ends the packet at once (avail 0, offset 0 equals lacing 0).
    bool Advance(std::uint64_t n, std::string* out) {
        while (n > 0) {
            if (ended_) return false;
            if (seg_ >= lacing_.size()) {
                if (!NextPage()) return false;
                continue;
            }
            std::size_t avail = lacing_[seg_] - offset_;
            std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(avail, n));
            if (out && take > 0) {
                ByteView b;
                if (!file_.ReadExact(segPos_ + offset_, take, b)) return false;
                out->append(reinterpret_cast<const char*>(b.data()), b.size());
            }
            offset_ += take;
            n -= take;
            // The segment is used up, so move the position to the next one.
            if (offset_ == lacing_[seg_]) {
                if (lacing_[seg_] < 255) ended_ = true;
                segPos_ += lacing_[seg_];
                ++seg_;
                offset_ = 0;
            }
        }
        return true;
    }

    MediaFile& file_;
    // Offset of the page after the loaded one.
    std::uint64_t nextPage_;
    std::vector<std::uint8_t> lacing_;
    // The current segment's index in lacing_, its bytes already used and its first byte in the
    // file.
    std::size_t seg_ = 0;
    std::size_t offset_ = 0;
    std::uint64_t segPos_ = 0;
    // Set when a segment under 255 is finished; it blocks reading until NextPacket clears it.
    bool ended_ = false;
};

// The longest prefix that is well-formed UTF-8: decoding stops at the first bad sequence.
std::string Utf8Prefix(std::string_view s) {
    // Groups each lead byte with the continuation bytes after it and checks each group; "ab\xFFc"
    // gives "ab".
    std::size_t good = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t next = i + 1;
        while (next < s.size() && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80)
            ++next;
        if (!IsValidUtf8(s.substr(i, next - i))) break;
        good = i = next;
    }
    return std::string(s.substr(0, good));
}

// Reading stops where the packet or the file ends: what was read so far counts.
void ReadComments(PacketReader& packet, std::array<std::string, fCount>& fields) {
    std::uint32_t count = 0;
    // Round 0 reads the vendor and then the count; rounds 1..count read comments. The 64-bit index
    // ends even for a count of 0xFFFFFFFF.
    for (std::uint64_t i = 0; i == 0 || i <= count; ++i) {
        std::uint32_t length = 0;
        std::string raw;
        if (!packet.LE32(length)) return;
        std::size_t keep = std::min<std::size_t>(length, kMaxFieldBytes);
        if (!packet.Read(keep, raw)) return;
        // False when the field runs past the packet's end.
        bool whole = packet.Skip(length - keep);
        std::string_view text = Trim(raw);
        if (i == 0) {
            fields[fVendor] = Utf8OrLatin1(text);
            if (!whole || !packet.LE32(count)) return;
            continue;
        }
        std::size_t eq = text.find('=');
        if (eq == std::string_view::npos) {
            // A comment without "=" stands in for the vendor only while the vendor is empty.
            if (fields[fVendor].empty()) fields[fVendor] = Utf8OrLatin1(text);
            continue;
        }
        // Names compare in upper case, so "title" matches TITLE; a later duplicate overwrites an
        // earlier one.
        std::string name = AsciiUpper(text.substr(0, eq));
        for (std::size_t f = fTitle; f < fCount; ++f)
            if (name == kFieldNames[f]) fields[f] = Utf8Prefix(Trim(text.substr(eq + 1)));
        // After a cut field the reader is out of step with the packet, so reading stops.
        if (!whole) return;
    }
}

// The granule position of the stream's last page that finishes a packet: searched backwards from
// the end of the file, in windows that widen, down to the first audio page if need be (a muxer
// may write pages of tens of kilobytes). A candidate must be a whole page of the same stream
// inside the file; a page whose granule is unset (-1) finishes no packet and is passed.
std::uint64_t LastGranule(MediaFile& file, std::uint32_t serial, std::uint64_t audioStart) {
    // The largest possible page: a 27-byte header, 255 lacing bytes and 255 × 255 body bytes,
    // 65307 in all.
    constexpr std::uint64_t kMaxPage = kPageHeaderSize + 255 + 255 * 255;
    const std::uint64_t end = file.Size();
    std::uint64_t windowEnd = end;
    std::uint64_t window = MediaFile::kTailCache;
    // The first window is kTailCache bytes and later ones 64 KiB, and none reaches before
    // audioStart.
    while (windowEnd > audioStart && windowEnd >= kPageHeaderSize) {
        const std::uint64_t from = windowEnd - std::min(window, windowEnd - audioStart);
        // Extends past windowEnd by a full page, so a page that starts just before windowEnd can
        // be checked to its end.
        const std::uint64_t to = std::min(end, windowEnd + kMaxPage);
        // No other read happens while the view is in use.
        const ByteView b = file.ReadAt(from, static_cast<std::size_t>(to - from), static_cast<std::size_t>(to - from));
        if (b.size() != to - from) return 0;
        // Only starts before windowEnd are searched; later bytes were searched in the previous
        // window.
        std::size_t next = static_cast<std::size_t>(windowEnd - from);
        while (next > 0) {
            // memrchr finds the candidates' first letter: the page may start kilobytes back.
            const void* o = ::memrchr(b.data(), 'O', next);
            if (!o) break;
            const std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(o) - b.data());
            next = at;
            if (!b.matches(at, "OggS")) continue;
            const std::uint64_t h = at;
            // Version byte 0, the first page's serial at 14, and the whole header in the buffer.
            if (b.u8(at + 4) != 0 || b.le32(at + 14) != serial || !b.has(at, kPageHeaderSize)) continue;
            const std::size_t segments = b.u8(at + 26);
            if (!b.has(at + kPageHeaderSize, segments)) continue;
            std::uint64_t body = 0;
            for (std::size_t i = 0; i < segments; ++i)
                body += b.u8(at + kPageHeaderSize + i);
            // The page's body must end inside the file.
            if (from + h + kPageHeaderSize + segments + body > end) continue;
            const std::uint64_t granule = b.le64(at + 6);
            if (granule != UINT64_MAX) return granule;
        }
        windowEnd = from;
        window = 64 * 1024;
    }
    // No page was found; Duration then falls back to the bit rate estimate.
    return 0;
}

} // namespace

// A failed open still leaves the object reset.
bool TOggVorbis::Read(const std::string& fileName) {
    Reset();
    MediaFile file;
    return file.Open(fileName) && Read(file);
}

bool TOggVorbis::Read(MediaFile& file) {
    Reset();
    fileSize_ = file.Size();

    ByteView b;
    if (!file.ReadExact(0, 10, b)) return false;
    std::uint64_t id3 = 0;
    if (b.matches(0, "ID3")) {
        // Four bytes of 7 bits each, plus a 10-byte header, or 20 with the footer flag. Size bytes
        // 00 00 02 01 give 257 + 10 = 267.
        id3 = (std::uint64_t(b.u8(6)) << 21) + (std::uint64_t(b.u8(7)) << 14) +
              (std::uint64_t(b.u8(8)) << 7) + b.u8(9) + ((b.u8(5) & 0x10) ? 20 : 10);
        // A tag claimed past the file's end is ignored, and the Ogg page is looked for at 0.
        if (id3 > fileSize_) id3 = 0;
    }

    if (!file.ReadExact(id3, kPageHeaderSize, b) || !b.matches(0, "OggS")) return false;
    const std::uint32_t serial = b.le32(14);
    std::size_t segments = b.u8(26);
    ByteView lacing;
    if (!file.ReadExact(id3 + kPageHeaderSize, segments, lacing)) return false;
    // The identification packet is taken to fill the first page, so the comment packet starts on
    // the next one.
    std::uint64_t secondPage = id3 + kPageHeaderSize + segments;
    for (std::size_t i = 0; i < segments; ++i)
        secondPage += lacing.u8(i);

    ByteView ident;
    if (!file.ReadExact(id3 + kPageHeaderSize + segments, 30, ident)) return false;
    // The Vorbis identification header has type 1 and "vorbis", then version (7..10), channels
    // (11), sample rate (12), maximum (16) and nominal (20) bit rate; 30 bytes in all.
    if (ident.u8(0) != 1 || !ident.matches(1, "vorbis")) return false;
    std::uint8_t channels = ident.u8(11);
    std::int32_t sampleRate = ident.les32(12);
    std::int32_t nominal = ident.les32(20);

    std::array<std::string, fCount> fields;
    PacketReader packet(file, secondPage);
    std::string head;
    if (!packet.Read(7, head)) return false;
    // Without a type 3 comment header the fields stay empty, and the packet is still passed below
    // as if it were one.
    if (head[0] == 3 && head.compare(1, 6, "vorbis") == 0) ReadComments(packet, fields);
    // The audio begins on the page after the one where the setup header (the third packet)
    // ends; the bytes in front, a cover picture in the comments among them, are no audio.
    std::uint64_t audioStart = secondPage;
    // Passing the comment packet gives a first guess at where the audio starts. When a type 5
    // setup header follows, passing it moves the start to the end of its page.
    if (packet.NextPacket()) {
        audioStart = packet.PageEnd();
        std::string setup;
        if (packet.Read(7, setup) && setup[0] == 5 && setup.compare(1, 6, "vorbis") == 0 && packet.NextPacket())
            audioStart = packet.PageEnd();
    }

    channels_ = channels;
    sampleRate_ = sampleRate;
    // Bit/s to kbit/s within 0..65535: 128000 gives 128, and a negative value gives 0.
    nominalBitRate_ = static_cast<std::uint16_t>(std::clamp(RoundToInt32(nominal / 1000.0), 0, 65535));
    samples_ = LastGranule(file, serial, audioStart);
    id3v2Size_ = id3;
    audioStart_ = audioStart;
    title_ = fields[fTitle];
    artist_ = !fields[fArtist].empty() ? fields[fArtist] : fields[fPerformer];
    album_ = fields[fAlbum];
    std::string_view track = fields[fTrack];
    // The number before any "/", so "3/12" gives 3.
    track_ = static_cast<std::uint8_t>(DecimalOrZero(track.substr(0, track.find('/'))));
    date_ = fields[fDate];
    genre_ = fields[fGenre];
    comment_ = !fields[fComment].empty() ? fields[fComment] : fields[fDescription];
    vendor_ = fields[fVendor];
    return true;
}

double TOggVorbis::Duration() const {
    // 441000 samples at 44100 Hz give 10 s.
    if (samples_ > 0 && sampleRate_ > 0) return static_cast<double>(samples_) / sampleRate_;
    if (nominalBitRate_ > 0 && channels_ > 0)
        return static_cast<double>(fileSize_ - id3v2Size_) / nominalBitRate_ / channels_ / 125.0 * 2.0;
    return 0;
}

std::int32_t TOggVorbis::BitRate() const {
    double d = Duration();
    const std::uint64_t audio = fileSize_ > audioStart_ ? fileSize_ - audioStart_ : 0;
    // Bytes from the audio start over the duration, in kbit/s: 1,600,000 bytes over 100 s give
    // 128.
    return d > 0 ? RoundToInt32(static_cast<double>(audio) / d / 125.0) : 0;
}

bool TOggVorbis::Valid() const {
    // Only mono or stereo files longer than 0.1 s with a non-zero bit rate pass.
    return channels_ >= 1 && channels_ <= 2 && sampleRate_ > 0 && Duration() > 0.1 && BitRate() > 0;
}

std::string_view OggEncoderVersion(std::string_view vendor) {
    for (const VendorVersion& v : kVendorVersions)
        if (v.vendor == vendor) return v.version;
    // An unknown vendor is returned as it is.
    return vendor;
}

namespace {

bool FillOggInfo(const TOggVorbis& ogg, const std::string& fileName, TMediaInfoRec& record) {
    // An invalid file leaves the record unchanged.
    if (!ogg.Valid()) return false;
    TStreamInfo& s = SetSingleAudioStream(record, fileName, ogg.FileSize(), kWaveFormatOggVorbis);
    s.Duration = ogg.Duration();
    s.Channels = ogg.Channels();
    s.SampleRate = ogg.SampleRate();
    s.BitRate = ogg.BitRate();
    SetSlotText(s.TypeText, ogg.Vendor(), kTypeTextCapacity);
    SetTag(record.Title, ogg.Title());
    SetTag(record.Artist, ogg.Artist());
    SetTag(record.Product, ogg.Album());
    // The track goes in as decimal text, "0" when there is none.
    SetTag(record.Source, std::to_string(ogg.Track()));
    SetTag(record.Subject, ogg.Date());
    SetTag(record.Genre, ogg.Genre());
    SetTag(record.Comment, ogg.Comment());
    SetTag(record.Copyright, OggEncoderVersion(ogg.Vendor()));
    return true;
}

} // namespace

bool ReadOggInfo(const std::string& fileName, TMediaInfoRec& record) {
    TOggVorbis ogg;
    return ogg.Read(fileName) && FillOggInfo(ogg, fileName, record);
}

bool ReadOggInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& record) {
    TOggVorbis ogg;
    return ogg.Read(file) && FillOggInfo(ogg, fileName, record);
}

// Bytes have no file name, so the record's name is empty.
bool ReadOggInfo(MediaBytes bytes, TMediaInfoRec& record) {
    MediaFile file;
    file.Open(bytes);
    TOggVorbis ogg;
    return ogg.Read(file) && FillOggInfo(ogg, std::string(), record);
}

} // namespace qv
