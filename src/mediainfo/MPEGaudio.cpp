/*
 * Reads an MPEG audio file's layout and tags. It finds the first frame header after any ID3v2 tag,
 * accepting it only when a second header follows at the computed frame length, and takes the audio
 * span from there to any APEv2 and ID3v1 tags at the end. A Xing or VBRI header gives frame and
 * byte counts; without one, frames near both ends are compared to spot a varying rate, and unless
 * fast reading is asked for every frame is then counted. Duration, average bit rate and the
 * encoder guess come from the counted frames, else the VBR header, else the first frame's bit
 * rate, and FillMpegInfo copies them with the ID3 texts into a TMediaInfoRec.
 */
#include "mediainfo/MPEGaudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Bytes.h"

namespace qv {

// EncoderText indexes this array by the value EncoderId returns.
const std::array<const char*, 8> kMpegEncoderNames = {"Unknown", "Xing", "FhG",   "LAME",
                                                      "Blade",   "GoGo", "Shine", "QDesign"};

namespace {

// [version code][layer code][bit-rate index], kbit/s. MPEG 2.5 uses the MPEG-2 rows.
constexpr std::uint16_t kMpeg1[4][16] = {
    {},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // Layer II
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0}}; // Layer I
// MPEG 2 and 2.5 share these rows, and Layer II and Layer III have the same rates here; index 15
// is invalid and gives 0.
constexpr std::uint16_t kMpeg2[4][16] = {
    {},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0}};
// Indexed by [version code][sample-rate index]: code 0 is MPEG 2.5, 2 is MPEG 2, 3 is MPEG 1. Code
// 1 and index 3 are reserved and give 0, which FrameLength treats as no frame.
constexpr std::uint32_t kSampleRates[4][4] = {
    {11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// The header's two layer bits count down, so code 1 is Layer III and code 3 is Layer I.
constexpr std::uint8_t kLayerIII = 1, kLayerII = 2, kLayerI = 3;
constexpr std::uint8_t kMpeg1Version = 3;

bool Starts(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

// Reads four bytes and requires the 11 sync bits, then rejects the reserved version (1), the
// reserved layer (0), the free and invalid bit-rate indices (0 and 15), the reserved sample-rate
// index (3) and the reserved emphasis (2).
bool LooksLikeFrameHeader(const std::uint8_t* b) {
    return b[0] == 0xFF && b[1] >= 0xE0 && ((b[1] >> 3) & 3) != 1 && ((b[1] >> 1) & 3) != 0 && b[2] > 0x0F &&
           b[2] < 0xF0 && ((b[2] >> 2) & 3) != 3 && (b[3] & 3) != 2;
}

// Splits the fields without checking them. ProtectionBit is true when the header's bit is clear,
// which means a CRC follows.
TMpegFrame DecodeFrameHeader(const std::uint8_t* b) {
    TMpegFrame f;
    std::copy(b, b + 4, f.Data.begin());
    f.VersionID = (b[1] >> 3) & 3;
    f.LayerID = (b[1] >> 1) & 3;
    f.ProtectionBit = (b[1] & 1) == 0;
    f.BitRateID = b[2] >> 4;
    f.SampleRateID = (b[2] >> 2) & 3;
    f.PaddingBit = (b[2] >> 1) & 1;
    f.PrivateBit = b[2] & 1;
    f.ModeID = b[3] >> 6;
    f.ModeExtensionID = (b[3] >> 4) & 3;
    f.CopyrightBit = (b[3] >> 3) & 1;
    f.OriginalBit = (b[3] >> 2) & 1;
    f.EmphasisID = b[3] & 3;
    return f;
}

int MpegBitRate(const TMpegFrame& f) {
    // Example: MPEG 1 (code 3), Layer III (code 1), index 9 gives 128 kbit/s.
    if (f.VersionID > 3 || f.VersionID == 1 || f.LayerID > 3 || f.BitRateID > 15) return 0;
    return f.VersionID == kMpeg1Version ? kMpeg1[f.LayerID][f.BitRateID] : kMpeg2[f.LayerID][f.BitRateID];
}

int MpegSampleRate(const TMpegFrame& f) {
    if (f.VersionID > 3 || f.SampleRateID > 3) return 0;
    return static_cast<int>(kSampleRates[f.VersionID][f.SampleRateID]);
}

// Samples per frame divided by 8: 1152/8 = 144 for MPEG 1 Layer II and III, 576/8 = 72 for MPEG 2
// and 2.5 Layer III.
int FrameCoefficient(const TMpegFrame& f) {
    // A Layer I frame holds 384 samples in every version, so it is 48 for MPEG 2 and 2.5 too.
    if (f.LayerID == kLayerI) return 48;
    if (f.VersionID == kMpeg1Version || f.LayerID == kLayerII) return 144;
    return 72;
}

int FramePadding(const TMpegFrame& f) {
    if (!f.PaddingBit) return 0;
    return f.LayerID == kLayerI ? 4 : 1;
}

// Example: MPEG 1 Layer III at 128 kbit/s and 44100 Hz gives 144*128*1000/44100 = 417 bytes after
// truncation, or 418 with the padding bit set.
int FrameLength(const TMpegFrame& f) {
    const int rate = MpegSampleRate(f);
    if (rate == 0) return 0;
    return static_cast<int>(std::int64_t(FrameCoefficient(f)) * MpegBitRate(f) * 1000 / rate) +
           FramePadding(f);
}

// block must hold kMpegBlockSize bytes. When no frame was found, searchLength is 0 and only the
// position last is tested.
std::string FindEncoderId(const std::uint8_t* block, std::size_t searchLength) {
    // The last "LAME" or "GOGO" that starts between last - searchLength and last.
    const std::size_t last = kMpegBlockSize - 8;
    const std::size_t first = last - std::min(searchLength, last);
    constexpr std::size_t kNone = SIZE_MAX;
    // memrchr finds the candidates' first letters; every file is searched twice, so this counts.
    auto find = [&](const char* word) {
        // Each memrchr finds the last first letter before end; on a mismatch end drops to that
        // spot, so the next search looks further back.
        for (std::size_t end = last + 1; end > first;) {
            const void* p = ::memrchr(block + first, word[0], end - first);
            if (!p) break;
            const std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - block);
            if (std::memcmp(block + at, word, 4) == 0) return at;
            end = at;
        }
        return kNone;
    };
    const std::size_t lame = find("LAME"), gogo = find("GOGO");
    // When both words appear, the one nearer the block's end wins. LAME returns nine bytes, such
    // as a version text, cut short at the block's end.
    if (lame != kNone && (gogo == kNone || lame > gogo))
        return std::string(reinterpret_cast<const char*>(block + lame), std::min<std::size_t>(9, kMpegBlockSize - lame));
    return gogo != kNone ? "GOGO" : std::string();
}

void TMPEGaudio::ResetAudio() {
    fileLength_ = 0;
    vendorID_.clear();
    vbr_ = VBRData{};
    frame_ = TMpegFrame{};
    audioStart_ = audioEnd_ = 0;
    apeSize_ = 0;
    variable_ = false;
    countedFrames_ = 0;
    countedBytes_ = 0;
}

void TMPEGaudio::Reset() {
    ResetAudio();
    id3v1_.Reset();
    id3v2_.Reset();
}

// at is where the side information ends in block. The Xing fields are read at fixed offsets after
// the word: frames at +8, bytes at +12, scale at +119 and the vendor text at +120.
void TMPEGaudio::FindVbrHeader(const std::uint8_t* block, std::size_t length, std::size_t at) {
    vbr_ = VBRData{};
    const ByteView b(block, length);
    // A Xing header follows the side information, whose size depends on the version and the
    // mode; a VBRI header always stands 32 bytes after the frame's header.
    const std::size_t vbriAt = static_cast<std::size_t>(frame_.Position) + 36;
    if (b.matches(at, "Xing")) {
        vbr_.Found = true;
        vbr_.ID = "Xing";
        vbr_.Frames = b.be32(at + 8);
        vbr_.Bytes = b.be32(at + 12);
        vbr_.Scale = b.u8(at + 119);
        // LAME's tag begins with a nine-character version text ("LAME3.100").
        const ByteView v = b.sub(at + 120, 9);
        vbr_.VendorID.assign(reinterpret_cast<const char*>(v.data()), v.size());
    } else if (b.matches(vbriAt, "VBRI")) {
        at = vbriAt;
        vbr_.Found = true;
        vbr_.ID = "VBRI";
        vbr_.Scale = b.u8(at + 9);
        vbr_.Bytes = b.be32(at + 10);
        vbr_.Frames = b.be32(at + 14);
    }
}

// Frames are searched in non-overlapping blocks: a header is taken only when the next header
// at the computed frame length lies in the same block.
void TMPEGaudio::FindFirstFrame(const std::uint8_t* block, std::size_t length) {
    // Every candidate needs kMaxMpegFrameLength bytes after it, so a block shorter than that is
    // not searched at all.
    if (length < kMaxMpegFrameLength) return;
    for (std::size_t i = 0; i <= length - kMaxMpegFrameLength; ++i) {
        if (!LooksLikeFrameHeader(block + i)) continue;
        TMpegFrame f = DecodeFrameHeader(block + i);
        const int n = FrameLength(f);
        if (n <= 0 || i + static_cast<std::size_t>(n) + 4 > length) continue;
        if (!LooksLikeFrameHeader(block + i + n)) continue;
        f.Found = true;
        f.Position = static_cast<std::int64_t>(i);
        f.Size = static_cast<std::uint16_t>(n);
        // Set when the six bytes after the header are all zero; EncoderId takes this as a hint
        // toward Xing.
        f.Xing = std::all_of(block + i + 4, block + i + 10, [](std::uint8_t c) { return c == 0; });
        frame_ = f;
        // Header plus side information: MPEG 1 is 4+32 = 36 for stereo and 4+17 = 21 for mono;
        // MPEG 2 and 2.5 are 4+17 = 21 for stereo and 4+9 = 13 for mono.
        const std::size_t offset =
            f.VersionID == kMpeg1Version ? (f.ModeID == 3 ? 21 : 36) : (f.ModeID == 3 ? 13 : 21);
        FindVbrHeader(block, length, i + offset);
        return;
    }
}

bool TMPEGaudio::Read(const std::string& fileName, bool fast) {
    Reset();
    MediaFile file;
    if (!file.Open(fileName)) return false;
    return Read(file, fast);
}

bool TMPEGaudio::Read(MediaBytes bytes, bool fast) {
    MediaFile file;
    file.Open(bytes);
    return Read(file, fast);
}

// ReadOpen can succeed without finding a frame; the second Reset then also clears the tags, so
// IsValid fails later.
bool TMPEGaudio::Read(MediaFile& file, bool fast) {
    Reset();
    const bool ok = ReadOpen(file, fast);
    if (!frame_.Found) Reset();
    return ok;
}

// A 0xFF byte inside audio data rarely also repeats the first frame's version, layer and
// sample-rate codes, so this check turns away most false syncs.
bool TMPEGaudio::SameStream(const std::uint8_t* b) const {
    return LooksLikeFrameHeader(b) && ((b[1] >> 3) & 3) == frame_.VersionID && ((b[1] >> 1) & 3) == frame_.LayerID &&
           ((b[2] >> 2) & 3) == frame_.SampleRateID;
}

// The size field counts items and footer, and a header adds 32: a size of 1000 with bit 31 set
// gives 1032. The tag is taken only if it fits within the audio span.
void TMPEGaudio::FindApeTag(MediaFile& file) {
    // An APEv2 tag ends with a 32-byte footer: "APETAGEX", version, size (items and footer),
    // item count, flags (bit 31: a 32-byte header stands in front).
    const std::int64_t end = audioEnd_;
    if (end - audioStart_ < 32) return;
    ByteView f;
    if (!file.ReadExact(static_cast<std::uint64_t>(end - 32), 32, f) || !f.matches(0, "APETAGEX")) return;
    const std::int64_t size = std::int64_t(f.le32(12)) + ((f.le32(20) & 0x80000000u) ? 32 : 0);
    if (size >= 32 && size <= end - audioStart_) apeSize_ = size;
}

// The bit-rate index of the first two frames in a row found near pos, or -1.
int TMPEGaudio::BitRateNear(MediaFile& file, std::int64_t pos) {
    // The window is cut at audioEnd_, so tag bytes are never read as frames.
    constexpr std::size_t kLook = 4096;
    const std::int64_t to = std::min<std::int64_t>(pos + std::int64_t(kLook), audioEnd_);
    if (to - pos < 8) return -1;
    // No other read happens while the view is in use.
    const ByteView v = file.Peek(static_cast<std::uint64_t>(pos), static_cast<std::size_t>(to - pos));
    const std::uint8_t* b = v.data();
    for (std::size_t i = 0; i + 4 <= v.size(); ++i) {
        // Jumps to the next 0xFF; the limit keeps four bytes in view for SameStream.
        const void* ff = std::memchr(b + i, 0xFF, v.size() - 3 - i);
        if (!ff) break;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - b);
        if (!SameStream(b + i)) continue;
        const std::size_t n = static_cast<std::size_t>(FrameLength(DecodeFrameHeader(b + i)));
        if (n > 0 && i + n + 4 <= v.size() && SameStream(b + i + n)) return b[i + 2] >> 4;
    }
    return -1;
}

// A stream without a VBR header may still vary its rate (LAME without its tag, many
// streaming encoders): frames taken at the start and at the end tell, from bytes the reader
// holds already (the first block and the file's tail), so a constant-rate file costs no read.
void TMPEGaudio::CheckVariableRate(MediaFile& file, const std::uint8_t* block, std::size_t length,
                                   std::size_t first) {
    // Up to 16 consecutive frames from the first block are compared with the first frame's
    // bit-rate index, then one frame pair about 3000 bytes before the audio end, but never before
    // the audio start.
    const int rate = frame_.BitRateID;
    std::size_t pos = first;
    for (int k = 0; k < 16 && pos + 4 <= length && SameStream(block + pos); ++k) {
        if ((block[pos + 2] >> 4) != rate) {
            variable_ = true;
            return;
        }
        const int n = FrameLength(DecodeFrameHeader(block + pos));
        if (n <= 0) break;
        pos += static_cast<std::size_t>(n);
    }
    const int r = BitRateNear(file, std::max(audioStart_, audioEnd_ - 3000));
    if (r >= 0 && r != rate) variable_ = true;
}

// Walks the frames from the first to the audio end; a stretch of bytes that is no frame (a
// damaged spot) is passed to the next frame header of the same stream.
void TMPEGaudio::CountFrames(MediaFile& file) {
    // Each frame adds its length clipped at audioEnd_, so a last frame cut short adds only the
    // bytes present.
    constexpr std::size_t kReadAhead = 64 * 1024;
    std::int64_t pos = audioStart_;
    std::uint32_t frames = 0;
    std::int64_t bytes = 0;
    while (audioEnd_ - pos >= 4) {
        ByteView h = file.ReadAt(static_cast<std::uint64_t>(pos), 4, kReadAhead);
        if (h.size() < 4) break;
        if (SameStream(h.data())) {
            const int n = FrameLength(DecodeFrameHeader(h.data()));
            if (n <= 0) break;
            ++frames;
            bytes += std::min<std::int64_t>(n, audioEnd_ - pos);
            pos += n;
            continue;
        }
        ByteView w = file.Window(static_cast<std::uint64_t>(pos), 4, kReadAhead);
        std::size_t i = 1;
        const std::size_t last = static_cast<std::size_t>(std::min<std::int64_t>(std::int64_t(w.size()), audioEnd_ - pos));
        // A header found after damage counts when the next one follows it where its length says.
        auto resumes = [&](std::size_t at) {
            if (!SameStream(w.data() + at)) return false;
            const std::size_t n = static_cast<std::size_t>(FrameLength(DecodeFrameHeader(w.data() + at)));
            // A candidate whose following header would lie beyond the window is accepted on its
            // own.
            return n > 0 && (at + n + 4 > last || SameStream(w.data() + at + n));
        };
        while (i + 4 <= last && !resumes(i))
            ++i;
        // A window this short cannot advance the position, so counting stops here instead of
        // looping.
        if (last < 5) break;
        // Not in this window: on from its last bytes (a header may straddle the windows).
        pos += static_cast<std::int64_t>(i + 4 <= last ? i : last - 3);
    }
    countedFrames_ = frames;
    countedBytes_ = bytes;
}

bool TMPEGaudio::ReadOpen(MediaFile& file, bool fast) {
    // A tag read that fails returns true with no frame found; Read then resets, and IsValid
    // rejects the result.
    if (!id3v2_.Read(file) || !id3v1_.Read(file, true)) return true;
    fileLength_ = static_cast<std::int64_t>(file.Size());

    std::array<std::uint8_t, kMpegBlockSize> block;
    // The searches below read whole blocks, so a short read leaves zeros at the end.
    auto readBlock = [&](std::int64_t at, std::size_t n, std::size_t dest) -> std::int64_t {
        block.fill(0);
        const ByteView b = file.ReadAt(static_cast<std::uint64_t>(at), n);
        if (file.LastReadFailed()) return -1;
        std::copy(b.data(), b.data() + b.size(), block.data() + dest);
        return static_cast<std::int64_t>(b.size());
    };
    std::int64_t blockStart = id3v2_.TagSize();
    std::int64_t got = readBlock(blockStart, kMpegBlockSize, 0);
    if (got < 0) return false;
    FindFirstFrame(block.data(), static_cast<std::size_t>(got));
    // The encoder text is looked for within five frame lengths before the end of the first block.
    vendorID_ = FindEncoderId(block.data(), static_cast<std::uint16_t>(frame_.Size * 5));
    // CheckVariableRate needs the block holding the first frame, and block is reused later for the
    // tail read.
    std::array<std::uint8_t, kMpegBlockSize> firstBlock = block;
    std::int64_t firstGot = got;
    while (!frame_.Found && got == static_cast<std::int64_t>(kMpegBlockSize) &&
           blockStart + got - std::int64_t(id3v2_.TagSize()) < kMaxFrameSearch) {
        blockStart += got;
        got = readBlock(blockStart, kMpegBlockSize, 0);
        if (got < 0) return false;
        FindFirstFrame(block.data(), static_cast<std::size_t>(got));
        firstBlock = block;
        firstGot = got;
    }
    if (!frame_.Found) return true;
    const std::size_t firstInBlock = static_cast<std::size_t>(frame_.Position);
    // Position was an offset inside the block; adding blockStart makes it a file offset.
    frame_.Position += blockStart;
    audioStart_ = frame_.Position;
    // audioEnd_ must hold the position in front of ID3v1 before FindApeTag runs, because the APE
    // footer is read just before it.
    audioEnd_ = fileLength_ - id3v1_.TotalTagSize();
    FindApeTag(file);
    audioEnd_ -= apeSize_;
    if (!vbr_.Found) {
        CheckVariableRate(file, firstBlock.data(), static_cast<std::size_t>(firstGot), firstInBlock);
        if (variable_ && !fast) CountFrames(file);
    }

    if (vendorID_.empty()) {
        // The block that ends where the ID3v1 tag begins; a shorter file gives the bytes it has,
        // aligned to the block's end.
        std::int64_t at = fileLength_ - std::int64_t(kMpegBlockSize) - (id3v1_.Exists() ? 128 : 0);
        std::int64_t n = kMpegBlockSize;
        if (at < 0) n += at, at = 0;
        if (n > 0) {
            if (readBlock(at, static_cast<std::size_t>(n), kMpegBlockSize - static_cast<std::size_t>(n)) < 0)
                return false;
            vendorID_ = FindEncoderId(block.data(), static_cast<std::uint16_t>(frame_.Size * 5));
        }
    }
    return true;
}

// Counted bytes over the duration come first; for example, 2,000,000 bytes over 125 s gives 128
// kbit/s.
std::uint16_t TMPEGaudio::AverageBitRate() const {
    if (countedFrames_ > 0) {
        const double seconds = DurationSeconds();
        return seconds > 0
                   ? static_cast<std::uint16_t>(std::clamp(std::nearbyint(countedBytes_ * 8 / seconds / 1000), 0.0, 65535.0))
                   : 0;
    }
    if (vbr_.Found && vbr_.Frames > 0) {
        const int rate = MpegSampleRate(frame_);
        // Inverts FrameLength: a mean frame of 418 bytes minus 1 byte of padding, times
        // 44100/144/1000, gives 127.7, rounded to 128. The padding is the first frame's, applied
        // to every frame.
        const double v = (double(vbr_.Bytes) / vbr_.Frames - FramePadding(frame_)) * rate /
                         FrameCoefficient(frame_) / 1000.0;
        return static_cast<std::uint16_t>(std::clamp(std::nearbyint(v), 0.0, 65535.0));
    }
    return static_cast<std::uint16_t>(MpegBitRate(frame_));
}

std::uint16_t TMPEGaudio::SampleRateHz() const {
    return static_cast<std::uint16_t>(MpegSampleRate(frame_));
}

double TMPEGaudio::DurationSeconds() const {
    if (!frame_.Found) return 0;
    const int rate = MpegSampleRate(frame_);
    // Frames times samples per frame over the rate: 1000 MPEG 1 Layer III frames at 44100 Hz give
    // 1000*1152/44100 = 26.1 s.
    if (countedFrames_ > 0) return rate ? double(countedFrames_) * FrameCoefficient(frame_) * 8 / rate : 0;
    if (vbr_.Found && vbr_.Frames > 0)
        return rate ? double(vbr_.Frames) * FrameCoefficient(frame_) * 8 / rate : 0;
    const int bitRate = MpegBitRate(frame_);
    // Without counts, the audio bytes over the first frame's rate: 1,000,000 bytes at 128 kbit/s
    // give 62.5 s.
    return bitRate ? double(audioEnd_ - audioStart_) / bitRate / 1000 * 8 : 0;
}

bool TMPEGaudio::IsValid() const {
    const int avg = AverageBitRate();
    // 8 and 448 kbit/s are the lowest and highest entries of the bit-rate tables.
    return frame_.Found && avg >= 8 && avg <= 448 && DurationSeconds() >= 0.1;
}

std::uint8_t TMPEGaudio::EncoderId() const {
    if (!frame_.Found) return meUnknown;
    const std::string_view vbrVendor = std::string_view(vbr_.VendorID).substr(0, 4);
    // With a VBR header, LAME text found in the audio blocks wins first, then a VBRI header means
    // FhG; a Xing header whose vendor is not LAME, GOGO or MPGE means Xing.
    if (vbr_.Found) {
        std::uint8_t r = (vbrVendor == "GOGO" || vbrVendor == "MPGE") ? meGoGo
                         : vbrVendor == "LAME"                        ? meLAME
                                                                      : meUnknown;
        if (vbr_.ID == "Xing" && vbrVendor != "LAME" && vbrVendor != "GOGO" && vbrVendor != "MPGE")
            r = meXing;
        if (Starts(vendorID_, "LAME")) return meLAME;
        if (vbr_.ID == "VBRI") return meFhG;
        return r;
    }
    const TMpegFrame& f = frame_;
    // Each later test overrides the earlier ones, so their order sets the priority, and vendor
    // text found in the blocks decides last.
    std::uint8_t r = meFhG;
    if (f.OriginalBit && f.ProtectionBit) r = meLAME;
    if (MpegBitRate(f) <= 160 && f.ModeID == 0) r = meBlade;
    if (f.CopyrightBit && f.OriginalBit && !f.ProtectionBit) r = meXing;
    if (f.Xing && f.OriginalBit) r = meXing;
    if (f.LayerID == kLayerII) r = meQDesign;
    if (f.ModeID == 2 && f.ProtectionBit) r = meShine;
    if (Starts(vendorID_, "LAME")) r = meLAME;
    if (Starts(vendorID_, "GOGO")) r = meGoGo;
    return r;
}

std::string TMPEGaudio::EncoderText() const {
    const std::uint8_t id = EncoderId();
    std::string text = kMpegEncoderNames[id];
    if (id == meLAME) {
        const std::string& v = vendorID_.empty() ? vbr_.VendorID : vendorID_;
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // "LAME3.100" gives " 3.100" and "LAME3.99r" gives " 3.99"; text in any other shape adds
        // no version.
        if (v.size() >= 8 && digit(v[4]) && v[5] == '.' && digit(v[6]) && digit(v[7]))
            text += " " + v.substr(4, v.size() >= 9 && digit(v[8]) ? 5 : 4);
    }
    return text;
}

namespace {

// Tags prefer ID3v2 and fall back to ID3v1; a field empty in both leaves its slot untouched.
// BitCount takes the channel-mode code, 0 to 3.
bool FillMpegInfo(const TMPEGaudio& mpeg, const std::string& fileName, TMediaInfoRec& rec) {
    if (!mpeg.IsValid()) return false;
    const TMpegFrame& f = mpeg.Frame();
    TStreamInfo& s = SetSingleAudioStream(rec, fileName, static_cast<std::uint64_t>(mpeg.FileLength()),
                                          f.LayerID == kLayerIII ? kWaveFormatMpegLayer3
                                          : f.LayerID == 0       ? 0
                                                                 : kWaveFormatMpeg);
    s.Duration = mpeg.DurationSeconds();
    s.Channels = f.ModeID == 3 ? 1 : 2;
    s.BitRate = mpeg.AverageBitRate();
    s.SampleRate = mpeg.SampleRateHz();
    s.BitCount = f.ModeID;
    s.VBitRate = mpeg.IsVariable() ? 1 : 0;
    SetSlotText(s.TypeText, mpeg.EncoderText(), kTypeTextCapacity);

    const TID3v2& v2 = mpeg.ID3v2();
    const TID3v1& v1 = mpeg.ID3v1();
    auto put = [](std::string& slot, const std::string& first, const std::string& second) {
        const std::string& v = first.empty() ? second : first;
        if (!v.empty()) SetTag(slot, v);
    };
    const std::string none;
    put(rec.Artist, v2.Artist(), v1.Artist());
    put(rec.Product, v2.Album(), v1.Album());
    put(rec.Title, v2.Title(), v1.Title());
    put(rec.Language, v2.Language(), none);
    put(rec.Genre, v2.Genre(), v1.GenreName());
    put(rec.DisplayName, v2.TrackText(), v1.TrackText());
    put(rec.Subject, v2.Year(), v1.Year());
    put(rec.Comment, v2.Comment(), v1.Comment());
    put(rec.Copyright, v2.Copyright(), none);
    put(rec.Software, v2.Encoder(), none);
    return true;
}

} // namespace

// fast skips the frame count on files without a VBR header, so their duration falls back to the
// first frame's bit rate.
bool ReadMpegInfo(const std::string& fileName, TMediaInfoRec& rec, bool fast) {
    TMPEGaudio mpeg;
    return mpeg.Read(fileName, fast) && FillMpegInfo(mpeg, fileName, rec);
}

bool ReadMpegInfo(MediaBytes bytes, TMediaInfoRec& rec, bool fast) {
    TMPEGaudio mpeg;
    return mpeg.Read(bytes, fast) && FillMpegInfo(mpeg, std::string(), rec);
}

bool ReadMpegInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& rec, bool fast) {
    TMPEGaudio mpeg;
    return mpeg.Read(file, fast) && FillMpegInfo(mpeg, fileName, rec);
}

bool ReadMpegInfo(const std::string& fileName, TMediaInfoRec& rec) {
    return ReadMpegInfo(fileName, rec, false);
}

bool ReadMpegInfo(MediaBytes bytes, TMediaInfoRec& rec) {
    return ReadMpegInfo(bytes, rec, false);
}

} // namespace qv
