// The byte form of the information record: every field at its offset with its size, checked
// once against a record whose fields all hold distinct values.
#include <cstring>
#include <gtest/gtest.h>

#include "mediainfo/MediaInfoRec.h"

using namespace qv;

namespace {

// Builds a text slot as the packed record holds it: a length byte, the text, then zeros up to the
// capacity, so the slot is capacity + 1 bytes long; for example "/music/a.mp3" with capacity 255
// gives 256 bytes that start with 12.
std::vector<std::uint8_t> Str(std::string_view s, std::size_t capacity) {
    std::vector<std::uint8_t> b(capacity + 1, 0);
    b[0] = static_cast<std::uint8_t>(s.size());
    std::memcpy(b.data() + 1, s.data(), s.size());
    return b;
}
// Lays out the low n bytes of v with the least significant byte first, whatever the host's byte
// order; for example LE(0xFFFFFFFE, 4) gives FE FF FF FF.
std::vector<std::uint8_t> LE(std::uint64_t v, std::size_t n) {
    std::vector<std::uint8_t> b;
    for (std::size_t i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return b;
}
// Copies the double's bit pattern into an integer and writes it as eight little-endian bytes, so
// the expected bytes do not depend on how the host stores doubles.
std::vector<std::uint8_t> Dbl(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return LE(bits, 8);
}

} // namespace

TEST(MediaInfoRec, EveryFieldLiesAtItsOffsetWithItsSize) {
    TMediaInfoRec r;
    r.FileName = "/music/a.mp3";
    // A value of -2 must come out as the two's complement bytes of 0xFFFFFFFE.
    r.FileSize = -2; // low 32 bits of a size, signed
    r.StreamCount = 4;
    const char* tags[] = {"art", "com", "cop", "tit", "pro", "src", "sub", "dis", "gen", "lan", "sof"};
    std::string* slots[] = {&r.Artist,  &r.Comment,     &r.Copyright, &r.Title,    &r.Product, &r.Source,
                            &r.Subject, &r.DisplayName, &r.Genre,     &r.Language, &r.Software};
    for (int i = 0; i < 11; ++i)
        *slots[i] = tags[i];
    for (int i = 0; i < 4; ++i) {
        TStreamInfo& s = r.Streams[i];
        s.Kind = static_cast<std::uint8_t>(i + 1);
        s.TypeText = "type" + std::to_string(i);
        s.Duration = 1.5 + i;
        s.Compression = 0x11223344 + i;
        s.SampleRate = 44100 + i;
        s.FrameRate = 25.0 + i;
        s.BitRate = 128 + i;
        s.VBitRate = 0.5 + i;
        s.Channels = 2 + i;
        s.BitCount = 16 + i;
        s.Width = 640 + i;
        s.Height = -480 - i;
        s.KeyFrames = 7 + i;
        s.Reserved = {1, 2, 3, 4, 5, 6, 7, static_cast<std::uint8_t>(i)};
    }
    const MediaInfoBytes b = PackMediaInfoRec(r);
    // 1489 = 256 for FileName + 4 for FileSize + 4 for StreamCount + 11 tags of 51 bytes (561) + 4
    // stream slots of 166 bytes (664).
    ASSERT_EQ(b.size(), 1489u);

    struct Field {
        const char* name;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Field> fields = {
        {"FileName", 0, Str("/music/a.mp3", 255)},
        {"FileSize", 256, LE(0xFFFFFFFEu, 4)},
        {"StreamCount", 260, LE(4, 4)},
    };
    for (int i = 0; i < 11; ++i)
        fields.push_back({tags[i], 264 + 51u * i, Str(tags[i], 50)});
    for (std::size_t i = 0; i < 4; ++i) {
        // Each stream slot is 166 bytes: 1 for Kind, 101 for TypeText, then 8, 4, 4, 8, 4 and 8
        // for Duration through VBitRate, five 4-byte integers and 8 reserved bytes, which brings
        // the slot to offset 166.
        const std::size_t o = 825 + 166 * i;
        fields.push_back({"Kind", o, LE(i + 1, 1)});
        fields.push_back({"TypeText", o + 1, Str("type" + std::to_string(i), 100)});
        fields.push_back({"Duration", o + 102, Dbl(1.5 + i)});
        fields.push_back({"Compression", o + 110, LE(0x11223344 + i, 4)});
        fields.push_back({"SampleRate", o + 114, LE(44100 + i, 4)});
        fields.push_back({"FrameRate", o + 118, Dbl(25.0 + i)});
        fields.push_back({"BitRate", o + 126, LE(128 + i, 4)});
        fields.push_back({"VBitRate", o + 130, Dbl(0.5 + i)});
        fields.push_back({"Channels", o + 138, LE(2 + i, 4)});
        fields.push_back({"BitCount", o + 142, LE(16 + i, 4)});
        fields.push_back({"Width", o + 146, LE(640 + i, 4)});
        // The negative height goes through uint32 first, so the expected bytes are its two's
        // complement form.
        fields.push_back({"Height", o + 150, LE(static_cast<std::uint32_t>(-480 - static_cast<int>(i)), 4)});
        fields.push_back({"KeyFrames", o + 154, LE(7 + i, 4)});
        fields.push_back({"Reserved", o + 158, {1, 2, 3, 4, 5, 6, 7, static_cast<std::uint8_t>(i)}});
    }
    std::size_t covered = 0;
    for (const Field& f : fields) {
        ASSERT_LE(f.offset + f.bytes.size(), b.size()) << f.name;
        EXPECT_TRUE(std::equal(f.bytes.begin(), f.bytes.end(), b.begin() + f.offset))
            << f.name << " at " << f.offset;
        covered += f.bytes.size();
    }
    // The field sizes must add up to exactly the record's 1489 bytes.
    EXPECT_EQ(covered, 1489u) << "the fields leave no gap and do not overlap";

    const TMediaInfoRec back = UnpackMediaInfoRec(ByteView(b.data(), b.size()));
    // Unpacking and packing again must give the same bytes, so unpacking loses or changes no
    // field.
    EXPECT_EQ(PackMediaInfoRec(back), b);
}

TEST(MediaInfoRec, TextsAreCutAtACharacterBoundary) {
    TMediaInfoRec r;
    // The tag holds 50 bytes. 49 'a's plus the 2-byte é make 51, so SetTag drops the whole é
    // rather than keeping only its first byte.
    SetTag(r.Title, std::string(49, 'a') + "\xC3\xA9"); // 51 bytes: the é does not fit
    EXPECT_EQ(r.Title, std::string(49, 'a'));
    const MediaInfoBytes b = PackMediaInfoRec(r);
    // The byte at the Title offset is its length byte, which must match the 49 bytes that were
    // kept.
    EXPECT_EQ(b[mir::Title], 49);
}
