/*
 * Checks the name tables that turn stored codec codes into display text. FourCC codes are built
 * here in file order, first character in the low byte, and checked against FourCCName and
 * FourCCText. Wave-format tags go through WaveFormatName, CompressionName picks one of the two by
 * stream kind, and MajorTypeName names media-type GUIDs. Each table is tested two ways: exact
 * wordings for common entries, and the full set of known keys against the exported list, so adding
 * or dropping any entry fails a test.
 */
#include "mediainfo/FourCC.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "mediainfo/FourCCTable.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {
namespace {

using namespace std::string_literals;

// The four characters as they stand in a file, the first one in the low byte.
constexpr std::uint32_t Key(const char (&s)[5]) {
    // The fourth byte is widened to 32 bits unsigned before its shift, since a byte of 0x80 or
    // more shifted by 24 would not fit a signed int. Three-letter forms such as "RGB\0" fit the
    // five-char array because the literal's own terminator is the fifth char.
    return static_cast<std::uint8_t>(s[0]) | static_cast<std::uint8_t>(s[1]) << 8 |
           static_cast<std::uint8_t>(s[2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[3])) << 24;
}

// A key and the exact text expected for it, shared by the FourCC and wave-format wording tests.
struct NameRow {
    std::uint32_t key;
    const char* text;
};

TEST(FourCCName, GivesTheWordingUsersAndToolsRelyOnForWellKnownCodecs) {
    const NameRow rows[] = {
        {Key("RGB\0"), "Full Frames (Uncompressed)"},
        {Key("RAW\0"), "Full Frames (Uncompressed)"},
        {Key("DIB\0"), "Full Frames (Uncompressed)"},
        {Key("DIVX"), "OpenDivX (DivX 4.0 and later)"},
        {Key("DX50"), "DivX 5.0 codec"},
        {Key("DIV3"), "DivX ;-) MPEG-4 Low-Motion"},
        {Key("DIV4"), "DivX ;-) MPEG-4 Fast-Motion"},
        {Key("XVID"), "XviD MPEG-4 codec"},
        {Key("MP42"), "Microsoft MPEG-4 V2"},
        {Key("MP43"), "Microsoft MPEG-4 V3"},
        {Key("MPG4"), "Microsoft MPEG-4 V1"},
        {Key("MP4S"), "Microsoft MPEG-4 (hacked MS MPEG-4)"},
        {Key("MP4V"), "Microsoft MPEG-4 (hacked MS MPEG-4)"},
        {Key("WMV1"), "Windows Media Video 7"},
        {Key("WMV2"), "Windows Media Video 8"},
        {Key("H264"), "H.264"},
        {Key("MJPG"), "IBM Motion JPEG including Huffman Tables"},
        {Key("CVID"), "Cinepak by Radius YUV 4:2:2"},
        {Key("MSVC"), "Microsoft Video 1"},
        {Key("CRAM"), "Microsoft Video 1"},
        {Key("MPG1"), "FFmpeg-1"},
        {Key("MPG2"), "FFmpeg-1"},
        {Key("YUY2"),
         "YUV 4:2:2 as for UYVY but with different component ordering within the u_int32 macropixel"},
        {Key("Y8\0 "), "Simple grayscale video"},
        {Key("Y800"), "Simple grayscale video"},
    };
    // On failure the code's four bytes are printed as text, since the bare number hides which code
    // it was.
    for (const NameRow& row : rows)
        EXPECT_EQ(FourCCName(row.key), row.text) << FourCCText(row.key);
}

TEST(FourCCName, KnowsExactlyTheListedCodesAndNoOthers) {
    std::set<std::uint32_t> expected;
    // Every four-letter code the table must hold; the stream splits them on spaces, and each word
    // must be exactly four characters long.
    std::istringstream listed(
        "3IV0 3IV1 3IV2 3IVX AASC ABYR AEMI AFLC AFLI AMPG ANIM AP41 ASV1 ASV2 ASVX AUR2 AURA AVDJ AVRN "
        "AZPR BINK BT20 BTCV BTVC BW10 CC12 CDVC CFCC CGDI CHAM CJPG CLJR CMYK CPLA CRAM CVID CWLT CYUV "
        "CYUY D261 D263 DIV1 DIV2 DIV3 DIV4 DIV5 DIV6 DIVX DMB1 DMB2 DPS0 DPSC DSVD DUCK DV25 DV50 DVCP "
        "DVE2 DVHD DVMA DVS1 DVSD DVX1 DVX2 DVX3 DX50 DXT1 DXT2 DXT3 DXT4 DXT5 DXTC EKQ0 ELK0 EM2V ESCP "
        "ETV1 ETV2 ETVC FLJP FRWA FRWD FRWT FRWU FVF1 FVFW GLZW GPEG GWLT H260 H261 H262 H263 H264 H265 "
        "H266 H267 H268 H269 HFYU HMCR HMRR I263 I420 IAVS ICLB IGOR IJPG ILVC ILVR IPDV IR21 IRAW IUYV "
        "IV30 IV31 IV32 IV33 IV34 IV35 IV36 IV37 IV38 IV39 IV40 IV41 IV42 IV43 IV44 IV45 IV46 IV47 IV48 "
        "IV49 IV50 IY41 IYU1 IYU2 IYUV JPEG JPGL KMVC LEAD LJPG LSVM M261 M263 M4S2 MC12 MCAM MDVD MJ2C "
        "MJPA MJPB MJPG MMES MP42 MP43 MP4S MP4V MPEG MPG1 MPG2 MPG3 MPG4 MPGI MPNG MRCA MRLE MSS1 MSVC "
        "MSZH MTX1 MTX2 MTX3 MTX4 MTX5 MTX6 MTX7 MTX8 MTX9 MWV1 NAVI NT00 NTN1 NUV1 NVS0 NVS1 NVS2 NVS3 "
        "NVS4 NVS5 NVT0 NVT1 NVT2 NVT3 NVT4 NVT5 PDVC PGVV PHMO PIM1 PIM2 PIMJ PVEZ PVMM PVW2 Q1.0 QPEG "
        "QPEQ RGBA RGBT RLE4 RLE8 RMP4 RPZA RT21 RUD0 RV10 RV13 RV20 RV30 S422 SDCC SFMC SJPG SMSC SMSD "
        "SMSV SPIG SPLC SQZ2 STVA STVB STVC STVX STVY SV10 SVQ1 SVQ3 T420 TLMS TLST TM20 TM2A TM2X TMIC "
        "TMOT TR20 TSCC TV10 TVMJ TY0N TY2C TY2N U263 UCOD ULTI UYNV UYVP UYVY V261 V422 V655 VCR1 VCR2 "
        "VCR3 VCR4 VCR5 VCR6 VCR7 VCR8 VCR9 VDCT VDOM VDOW VDTZ VGPX VIDS VIFP VIV1 VIV2 VIVO VIXL VLV1 "
        "VP30 VP31 VX1K VX2K VXSP WBVC WHAM WINX WJPG WMV1 WMV2 WNV1 X263 XLV0 XMPG XVID Y211 Y411 Y41B "
        "Y41P Y41T Y422 Y42B Y42T Y800 YC12 YUNV YUV8 YUV9 YUVP YUY2 YUYV YV12 YVU9 YVYU ZLIB ZPEG ");
    for (std::string code; listed >> code;) {
        ASSERT_EQ(code.size(), 4u) << code;
        expected.insert(Key({code[0], code[1], code[2], code[3], '\0'}));
    }
    // Codes whose fourth byte is zero cannot be written as four-letter words, so they are added
    // here, together with Y8 followed by a zero byte and a space.
    for (const char* three : {"RGB", "RAW", "DIB", "SMC", "DVC", "RLE", "IAN", "RVX"})
        expected.insert(Key({three[0], three[1], three[2], '\0', '\0'}));
    expected.insert(Key("Y8\0 "));
    // Checks the test's own list first: the set drops duplicates, so a repeated entry or one left
    // out changes the count from 331.
    ASSERT_EQ(expected.size(), 331u);

    std::set<std::uint32_t> actual;
    for (const CodecName& e : FourCCNames()) {
        actual.insert(e.key);
        EXPECT_FALSE(e.text.empty()) << FourCCText(e.key);
    }
    // Set equality fails both on a listed code missing from the table and on a table entry the
    // list lacks.
    EXPECT_EQ(actual, expected);
    // A listed code must also be found by lookup, not only be present in the exported list.
    for (std::uint32_t key : expected)
        EXPECT_NE(FourCCName(key).rfind("Unknown (", 0), 0u) << FourCCText(key);
}

TEST(FourCCName, UnknownCodesNameTheirFourBytes) {
    const struct {
        std::uint32_t value;
        std::string text;
    } rows[] = {
        {Key("divx"), "Unknown (divx)"}, // the comparison is exact: lower case is another code
        {Key("xvid"), "Unknown (xvid)"},      {Key("DivX"), "Unknown (DivX)"},
        {Key("ABCD"), "Unknown (ABCD)"},      {0, "Unknown (\0\0\0\0)"s},
        {Key("RGB "), "Unknown (RGB )"}, // only the form with a zero byte is listed
        {Key("Y8\0\0"), "Unknown (Y8\0\0)"s}, {0xFF000041, "Unknown (A\0\0\xFF)"s},
    };
    // Unknown codes keep all four bytes, zeros included, low byte first: 0xFF000041 gives A, two
    // zero bytes, then 0xFF. The s suffix keeps the embedded zeros in the expected strings.
    for (const auto& row : rows)
        EXPECT_EQ(FourCCName(row.value), row.text);
}

TEST(FourCCText, KeepsEveryByteLowByteFirst) {
    EXPECT_EQ(FourCCText(Key("DIVX")), "DIVX");
    // 0x00424752 read low byte first is R, G, B and a zero byte, and that zero is kept rather than
    // ending the text.
    EXPECT_EQ(FourCCText(0x00424752), "RGB\0"s);
    EXPECT_EQ(FourCCText(0), "\0\0\0\0"s);
    // 0x80FF0A31 gives 0x31 '1', a newline, 0xFF and 0x80: no byte is filtered or escaped.
    EXPECT_EQ(FourCCText(0x80FF0A31), "1\n\xFF\x80");
}

TEST(WaveFormatName, GivesTheWordingOfTheTagsTheReadersStore) {
    const NameRow rows[] = {
        {0x0000, "Unknown Wave"},
        {0x0001, "PCM"},
        {0x0002, "ADPCM"},
        {0x0003, "IEEE Float"},
        {0x0008, "Microsoft DTS"},
        {0x0011, "Intel DVI ADPCM (IMA ADPCM)"},
        {0x0050, "MPEG1 Layer 1,2"},
        {0x0055, "MPEG1 Layer-3"},
        {0x0160, "DivX WMA Audio V1"},
        {0x0161, "DivX WMA Audio V2"},
        {0x0165, "Windows Media Audio"},
        {0x2000, "FAST Multimedia AG DVM (Dolby AC3)"},
        {0x2001, "Dolby AC3 Encoded"},
        {0x6740, "Ogg Vorbis"},
        {0x674F, "Ogg Vorbis (mode 1)"},
        {0x6750, "Ogg Vorbis (mode 2)"},
        {0x6751, "Ogg Vorbis (mode 3)"},
        {0x676F, "Ogg Vorbis (mode 1+)"},
        {0x6770, "Ogg Vorbis (mode 2+)"},
        {0x6771, "Ogg Vorbis (mode 3+)"},
        {0xFFFE, "Extensible wave format"},
        {0xFFFF, "In Development / Unregistered"},
    };
    for (const NameRow& row : rows)
        EXPECT_EQ(WaveFormatName(static_cast<std::int32_t>(row.key)), row.text) << row.key;
}

TEST(WaveFormatName, KnowsTheRegisteredTagsAndNothingBetweenThem) {
    const std::pair<std::uint32_t, std::uint32_t> ranges[] = {
        {0x0000, 0x0008}, {0x0010, 0x0019}, {0x0020, 0x0028}, {0x0030, 0x003D}, {0x0040, 0x0043},
        {0x0050, 0x0050}, {0x0052, 0x0053}, {0x0055, 0x0055}, {0x0059, 0x0059}, {0x0060, 0x0067},
        {0x0069, 0x0069}, {0x0070, 0x0079}, {0x0080, 0x0086}, {0x0088, 0x0089}, {0x0091, 0x0094},
        {0x0097, 0x0099}, {0x00A0, 0x00A0}, {0x0100, 0x0101}, {0x0111, 0x0112}, {0x0123, 0x0123},
        {0x0125, 0x0125}, {0x0130, 0x0135}, {0x0140, 0x0140}, {0x0150, 0x0151}, {0x0155, 0x0155},
        {0x0160, 0x0161}, {0x0165, 0x0165}, {0x0200, 0x0200}, {0x0202, 0x0203}, {0x0210, 0x0210},
        {0x0220, 0x0220}, {0x0230, 0x0230}, {0x0240, 0x0240}, {0x0250, 0x0251}, {0x0260, 0x0260},
        {0x0270, 0x0270}, {0x0300, 0x0300}, {0x0400, 0x0401}, {0x0450, 0x0450}, {0x0680, 0x0681},
        {0x1000, 0x1004}, {0x1100, 0x1104}, {0x1400, 0x1401}, {0x1500, 0x1500}, {0x181C, 0x181C},
        {0x1FC4, 0x1FC4}, {0x2000, 0x2001}, {0x6740, 0x6740}, {0x674F, 0x6751}, {0x676F, 0x6771},
        {0xFFFE, 0xFFFF},
    };
    std::set<std::uint32_t> expected;
    // Expands the inclusive ranges into single tags; the count of 149 checks the ranges themselves
    // before the table is compared.
    for (auto [first, last] : ranges)
        for (std::uint32_t tag = first; tag <= last; ++tag)
            expected.insert(tag);
    ASSERT_EQ(expected.size(), 149u);

    std::set<std::uint32_t> actual;
    for (const CodecName& e : WaveFormatNames()) {
        actual.insert(e.key);
        EXPECT_FALSE(e.text.empty()) << e.key;
    }
    EXPECT_EQ(actual, expected);

    // Walks all 65536 16-bit tags. A tag gets the Unknown (n) text, with n in decimal, exactly
    // when it lies outside the ranges, so no gap between ranges is named.
    for (std::uint32_t tag = 0; tag <= 0xFFFF; ++tag) {
        const bool unknown =
            WaveFormatName(static_cast<std::int32_t>(tag)) == "Unknown (" + std::to_string(tag) + ")";
        EXPECT_EQ(unknown, expected.count(tag) == 0) << tag;
    }
}

TEST(WaveFormatName, UnknownValuesShowTheirDecimalValue) {
    EXPECT_EQ(WaveFormatName(0x0087), "Unknown (135)");
    EXPECT_EQ(WaveFormatName(0x10055), "Unknown (65621)"); // a tag is 16 bits: no wrap-around to 0x0055
    // Negative values print with their sign, as signed decimals.
    EXPECT_EQ(WaveFormatName(-1), "Unknown (-1)");
}

TEST(CompressionName, NamesAudioByTagAndVideoByFourCCOnlyForPositiveValues) {
    const struct {
        std::int32_t value;
        int kind;
        std::string text;
    } rows[] = {
        {0, skAudio, ""},
        {0, skVideo, ""},
        {-2, skAudio, ""},
        {static_cast<std::int32_t>(0xE0000000u | 0x55), skAudio, ""}, // negative as a 32-bit value
        {0x0055, skAudio, "MPEG1 Layer-3"},
        {0x0001, skAudio, "PCM"},
        {0x0087, skAudio, "Unknown (135)"},
        {static_cast<std::int32_t>(Key("XVID")), skVideo, "XviD MPEG-4 codec"},
        {static_cast<std::int32_t>(Key("xvid")), skVideo, "Unknown (xvid)"},
        {0x00424752, skVideo, "Full Frames (Uncompressed)"},
        {0x0055, skVideo, "Unknown (U\0\0\0)"s},
        {0x0055, skMidi, ""},
        {0x0055, skPicture, ""},
        {0x0055, skUnknown, ""},
    };
    // Zero and negative values give empty text for any kind. Audio names come from WaveFormatName
    // and video names from FourCCName, so 0x55 as video shows U and three zero bytes. MIDI,
    // picture and unknown kinds give empty text.
    for (const auto& row : rows)
        EXPECT_EQ(CompressionName(row.value, row.kind), row.text) << row.value << " kind " << row.kind;
    // The empty text for value 0 above comes from CompressionName itself, since the wave table
    // does name tag 0.
    EXPECT_EQ(WaveFormatName(0), "Unknown Wave");
}

TEST(MajorTypeName, NamesTheFifteenMajorTypesAndNothingElse) {
    const std::pair<TGuid, const char*> rows[] = {
        {MEDIATYPE_AnalogAudio, "AnalogAudio"},
        {MEDIATYPE_AnalogVideo, "Analogvideo"},
        {MEDIATYPE_Audio, "Audio"},
        {MEDIATYPE_AUXLine21Data, "AUXLine21Data"},
        {MEDIATYPE_File, "File"},
        {MEDIATYPE_Interleaved, "Interleaved"},
        {MEDIATYPE_LMRT, "LMRT"},
        {MEDIATYPE_Midi, "Midi"},
        {MEDIATYPE_MPEG2_PES, "MPEG2_PES"},
        {MEDIATYPE_ScriptCommand, "ScriptCommand"},
        {MEDIATYPE_Stream, "Stream"},
        {MEDIATYPE_Text, "Text"},
        {MEDIATYPE_Timecode, "Timecode"},
        {MEDIATYPE_URL_STREAM, "URL_STREAM"},
        {MEDIATYPE_Video, "Video"},
    };
    // Texts are compared exactly, including the lower-case v in Analogvideo.
    for (const auto& [guid, text] : rows)
        EXPECT_EQ(MajorTypeName(guid), text);

    // MEDIASUBTYPE_MPEG2_AUDIO, a subtype rather than a major type.
    const TGuid subtype{0xE06D802B, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
    TGuid nearVideo = MEDIATYPE_Video;
    // Flips one bit of the last byte, so a match needs the whole GUID and not just a prefix.
    nearVideo.Data4[7] ^= 1;
    for (const TGuid& other : {subtype, nearVideo, TGuid{}})
        EXPECT_EQ(MajorTypeName(other), "Unknown");
    // MediaTypeName gives the same text as MajorTypeName for a major type.
    EXPECT_EQ(MediaTypeName(MEDIATYPE_Audio), "Audio");
}

} // namespace
} // namespace qv
