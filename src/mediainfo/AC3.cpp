#include "mediainfo/AC3.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "mediainfo/MediaFile.h"
#include "mediainfo/VX_MediaInfo.h"

namespace qv {
namespace {

// kbit/s by frame-size code div 2: the 19 nominal rates of A/52.
constexpr std::array<std::uint16_t, 19> kBitRates = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                                     192, 224, 256, 320, 384, 448, 512, 576, 640};
constexpr std::array<std::int32_t, 4> kSampleRates = {48000, 44100, 32000, 0};
// Full-band channels by audio coding mode.
constexpr std::array<std::int32_t, 8> kChannels = {2, 1, 2, 3, 3, 4, 4, 5};

// The low-frequency effects channel's flag follows the coding mode and the mix levels and surround
// mode that the mode carries (A/52, the bit stream information).
bool LfeOn(std::uint16_t bits) {
    const unsigned acmod = bits >> 13;
    int at = 12; // the bit after acmod, counted from the top of the 16 bits
    if ((acmod & 1) && acmod != 1) at -= 2; // centre mix level
    if (acmod & 4) at -= 2;                 // surround mix level
    if (acmod == 2) at -= 2;                // Dolby surround mode
    return (bits >> at) & 1;
}

} // namespace

bool TAC3::Read(const std::string& fileName) {
    Reset();
    MediaFile file;
    if (!file.Open(fileName)) {
        openFailed_ = true;
        return false;
    }
    return Read(file);
}

bool TAC3::Read(MediaFile& file) {
    Reset();
    ByteView h;
    if (!file.ReadExact(0, 8, h) || h.u8(0) != 0x0B || h.u8(1) != 0x77) return false;
    std::uint8_t b = h.u8(4);
    // Frame-size codes 38..63 are reserved; a header naming one is no AC3 frame.
    std::size_t rateIndex = (b & 0x3F) / 2u;
    if (rateIndex >= kBitRates.size()) return false;
    sampleRate_ = kSampleRates[b >> 6];
    bitRate_ = kBitRates[rateIndex];
    channels_ = kChannels[h.u8(6) >> 5] + (LfeOn(h.be16(6)) ? 1 : 0);
    bits_ = 16;
    fileSize_ = file.Size();
    valid_ = true;
    duration_ = static_cast<double>(fileSize_) * 8.0 / 1000.0 / bitRate_;
    return true;
}

double TAC3::Ratio() const {
    if (!valid_) return 0;
    return static_cast<double>(fileSize_) / (duration_ * sampleRate_ * (channels_ * bits_ / 8.0) + 44.0) *
           100.0;
}

namespace {

bool FillAc3Info(const TAC3& ac3, const std::string& fileName, TMediaInfoRec& record) {
    if (!ac3.Valid()) return false;
    TStreamInfo& s = SetSingleAudioStream(record, fileName, ac3.FileSize(), kWaveFormatAc3);
    s.Duration = ac3.Duration();
    s.Channels = ac3.Channels();
    s.SampleRate = ac3.SampleRate();
    s.BitRate = ac3.BitRate();
    s.BitCount = ac3.Bits();
    s.VBitRate = ac3.Ratio();
    return true;
}

} // namespace

bool ReadAc3Info(const std::string& fileName, TMediaInfoRec& record) {
    TAC3 ac3;
    if (!ac3.Read(fileName) && ac3.OpenFailed()) throw MediaFileError(fileName, std::strerror(errno));
    return FillAc3Info(ac3, fileName, record);
}

bool ReadAc3Info(MediaFile& file, const std::string& fileName, TMediaInfoRec& record) {
    TAC3 ac3;
    return ac3.Read(file) && FillAc3Info(ac3, fileName, record);
}

bool ReadAc3Info(MediaBytes bytes, TMediaInfoRec& record) {
    MediaFile file;
    file.Open(bytes);
    TAC3 ac3;
    return ac3.Read(file) && FillAc3Info(ac3, std::string(), record);
}

} // namespace qv
