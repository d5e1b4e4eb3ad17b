/*
 * Converts a TMediaInfoRec to and from its fixed byte layout, and fills a record's fields for the
 * readers. Texts are stored as a length byte followed by their bytes, cut by Utf8Cut to each
 * field's capacity. Numbers are little-endian, and each stream has its own slot of kStreamInfoSize
 * bytes at mir::Streams. The kTags table drives clearing, packing and unpacking of the tag texts
 * alike, so a tag field added to the record needs one entry there to take part in all three.
 */
#include "mediainfo/MediaInfoRec.h"

#include <span>

#include "platform/TextCodec.h"

namespace qv {
namespace {

// Example: "Hi" at offset 10 gives b[10] = 2, b[11] = 'H', b[12] = 'i'. Bytes behind the text are
// left as they were, which PackMediaInfoRec has made zero.
void PutText(std::span<std::uint8_t> b, std::size_t off, std::string_view text, std::size_t capacity) {
    std::string_view cut = Utf8Cut(text, capacity);
    b[off] = static_cast<std::uint8_t>(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i)
        b[off + 1 + i] = static_cast<std::uint8_t>(cut[i]);
}

std::string GetText(ByteView b, std::size_t off, std::size_t capacity) {
    std::size_t len = b.u8(off);
    // A stored length above capacity, as in damaged bytes, is clamped, so the text never runs into
    // the next field.
    if (len > capacity) len = capacity;
    ByteView t = b.sub(off + 1, len);
    return std::string(reinterpret_cast<const char*>(t.data()), t.size());
}

struct TagField {
    std::string TMediaInfoRec::*member;
    std::size_t offset;
};
constexpr TagField kTags[] = {
    {&TMediaInfoRec::Artist, mir::Artist},       {&TMediaInfoRec::Comment, mir::Comment},
    {&TMediaInfoRec::Copyright, mir::Copyright}, {&TMediaInfoRec::Title, mir::Title},
    {&TMediaInfoRec::Product, mir::Product},     {&TMediaInfoRec::Source, mir::Source},
    {&TMediaInfoRec::Subject, mir::Subject},     {&TMediaInfoRec::DisplayName, mir::DisplayName},
    {&TMediaInfoRec::Genre, mir::Genre},         {&TMediaInfoRec::Language, mir::Language},
    {&TMediaInfoRec::Software, mir::Software},
};

} // namespace

std::string TMediaInfoRec::*InfoItemSlot(std::string_view id) {
    struct Item {
        std::string_view id;
        std::string TMediaInfoRec::*slot;
    };
    // Four-character item ids, which the loop matches exactly, case included. An id not listed
    // returns nullptr, which the caller must check before using the slot.
    static constexpr Item kItems[] = {
        {"IART", &TMediaInfoRec::Artist},    {"ICMT", &TMediaInfoRec::Comment},
        {"ICOP", &TMediaInfoRec::Copyright}, {"INAM", &TMediaInfoRec::Title},
        {"IPRD", &TMediaInfoRec::Product},   {"ISRC", &TMediaInfoRec::Source},
        {"ISBJ", &TMediaInfoRec::Subject},   {"DISP", &TMediaInfoRec::DisplayName},
        {"IGNR", &TMediaInfoRec::Genre},     {"ILNG", &TMediaInfoRec::Language},
        {"ISFT", &TMediaInfoRec::Software},
    };
    for (const Item& i : kItems)
        if (i.id == id) return i.slot;
    return nullptr;
}

void SetSlotText(std::string& slot, std::string_view text, std::size_t capacity) {
    slot.assign(Utf8Cut(text, capacity));
}

TStreamInfo& SetSingleAudioStream(TMediaInfoRec& rec, std::string_view fileName, std::uint64_t fileSize,
                                  std::int32_t formatTag) {
    SetSlotText(rec.FileName, fileName, kFileNameCapacity);
    // Only the low 32 bits are kept and then read as signed. A 5 GiB file (5368709120 bytes) gives
    // 1073741824, and a 3 GiB file gives -1073741824.
    rec.FileSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(fileSize));
    rec.StreamCount = 1;
    // Only stream 0's kind and compression are set; its other fields and the other streams stay as
    // they were. The stream is returned for the caller to fill.
    TStreamInfo& s = rec.Streams[0];
    s.Kind = skAudio;
    s.Compression = formatTag;
    return s;
}

void ClearMediaInfoRec(TMediaInfoRec& rec) {
    rec.FileName.clear();
    rec.FileSize = 0;
    rec.StreamCount = 0;
    for (const TagField& t : kTags)
        (rec.*t.member).clear();
    for (TStreamInfo& s : rec.Streams) {
        // Reserved bytes survive the reset, while everything else in each stream returns to its
        // default.
        auto reserved = s.Reserved;
        s = TStreamInfo{};
        s.Reserved = reserved;
    }
}

MediaInfoBytes PackMediaInfoRec(const TMediaInfoRec& rec) {
    // Zero-initialised, so unused text bytes and the slots of absent streams pack as zeros.
    MediaInfoBytes out{};
    std::span<std::uint8_t> b(out);
    PutText(b, mir::FileName, rec.FileName, kFileNameCapacity);
    PutLE32(b, mir::FileSize, static_cast<std::uint32_t>(rec.FileSize));
    PutLE32(b, mir::StreamCount, static_cast<std::uint32_t>(rec.StreamCount));
    for (const TagField& t : kTags)
        PutText(b, t.offset, rec.*t.member, kTagCapacity);
    // All kMaxStreams slots are written whatever StreamCount says. Signed fields are stored as
    // their bit pattern and read back with les32.
    for (std::size_t i = 0; i < kMaxStreams; ++i) {
        const TStreamInfo& s = rec.Streams[i];
        auto slot = b.subspan(mir::Streams + i * kStreamInfoSize, kStreamInfoSize);
        slot[mir::Kind] = s.Kind;
        PutText(slot, mir::TypeText, s.TypeText, kTypeTextCapacity);
        PutLEDouble(slot, mir::Duration, s.Duration);
        PutLE32(slot, mir::Compression, static_cast<std::uint32_t>(s.Compression));
        PutLE32(slot, mir::SampleRate, static_cast<std::uint32_t>(s.SampleRate));
        PutLEDouble(slot, mir::FrameRate, s.FrameRate);
        PutLE32(slot, mir::BitRate, static_cast<std::uint32_t>(s.BitRate));
        PutLEDouble(slot, mir::VBitRate, s.VBitRate);
        PutLE32(slot, mir::Channels, static_cast<std::uint32_t>(s.Channels));
        PutLE32(slot, mir::BitCount, static_cast<std::uint32_t>(s.BitCount));
        PutLE32(slot, mir::Width, static_cast<std::uint32_t>(s.Width));
        PutLE32(slot, mir::Height, static_cast<std::uint32_t>(s.Height));
        PutLE32(slot, mir::KeyFrames, static_cast<std::uint32_t>(s.KeyFrames));
        for (std::size_t k = 0; k < s.Reserved.size(); ++k)
            slot[mir::Reserved + k] = s.Reserved[k];
    }
    return out;
}

TMediaInfoRec UnpackMediaInfoRec(ByteView b) {
    TMediaInfoRec rec;
    // A buffer too short for the whole layout yields a default record rather than a partial one.
    if (b.size() < kMediaInfoRecSize) return rec;
    rec.FileName = GetText(b, mir::FileName, kFileNameCapacity);
    rec.FileSize = b.les32(mir::FileSize);
    rec.StreamCount = b.les32(mir::StreamCount);
    for (const TagField& t : kTags)
        rec.*t.member = GetText(b, t.offset, kTagCapacity);
    for (std::size_t i = 0; i < kMaxStreams; ++i) {
        TStreamInfo& s = rec.Streams[i];
        ByteView slot = b.sub(mir::Streams + i * kStreamInfoSize, kStreamInfoSize);
        s.Kind = slot.u8(mir::Kind);
        s.TypeText = GetText(slot, mir::TypeText, kTypeTextCapacity);
        s.Duration = slot.leDouble(mir::Duration);
        s.Compression = slot.les32(mir::Compression);
        s.SampleRate = slot.les32(mir::SampleRate);
        s.FrameRate = slot.leDouble(mir::FrameRate);
        s.BitRate = slot.les32(mir::BitRate);
        s.VBitRate = slot.leDouble(mir::VBitRate);
        s.Channels = slot.les32(mir::Channels);
        s.BitCount = slot.les32(mir::BitCount);
        s.Width = slot.les32(mir::Width);
        s.Height = slot.les32(mir::Height);
        s.KeyFrames = slot.les32(mir::KeyFrames);
        for (std::size_t k = 0; k < s.Reserved.size(); ++k)
            s.Reserved[k] = slot.u8(mir::Reserved + k);
    }
    return rec;
}

} // namespace qv
