// Ogg Vorbis files: the identification and comment headers of the first pages and the sample
// count of the last page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mediainfo/MediaFile.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

class TOggVorbis {
public:
    void Reset() { *this = TOggVorbis(); }

    // True when the file was read without an error; whether it is an Ogg Vorbis file says Valid().
    bool Read(const std::string& fileName);
    bool Read(MediaFile& file);

    // One or two channels, a sample rate, more than 0.1 s and a bit rate.
    bool Valid() const;
    std::uint64_t FileSize() const { return fileSize_; }
    std::uint8_t Channels() const { return channels_; }
    std::int32_t SampleRate() const { return sampleRate_; }
    std::uint16_t NominalBitRate() const { return nominalBitRate_; } // kbit/s
    std::uint64_t Samples() const { return samples_; }
    // Where the first audio page starts (behind the three header packets).
    std::uint64_t AudioStart() const { return audioStart_; }
    std::uint64_t ID3v2Size() const { return id3v2Size_; }
    double Duration() const;      // seconds
    std::int32_t BitRate() const; // kbit/s, from the audio pages' size and the duration
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    std::uint8_t Track() const { return track_; }
    const std::string& Date() const { return date_; }
    const std::string& Genre() const { return genre_; }
    const std::string& Comment() const { return comment_; }
    const std::string& Vendor() const { return vendor_; }

private:
    std::uint64_t fileSize_ = 0;
    std::uint8_t channels_ = 0;
    std::int32_t sampleRate_ = 0;
    std::uint16_t nominalBitRate_ = 0;
    std::uint64_t samples_ = 0;
    std::uint64_t id3v2Size_ = 0;
    std::uint64_t audioStart_ = 0;
    std::string title_, artist_, album_;
    std::uint8_t track_ = 0;
    std::string date_, genre_, comment_, vendor_;
};

// The libVorbis release that wrote a vendor text, or the vendor text itself when it is not known.
std::string_view OggEncoderVersion(std::string_view vendor);

// The collector's entry for ".OGG": one audio stream and the tags, or false with the record
// untouched.
bool ReadOggInfo(const std::string& fileName, TMediaInfoRec& record);
bool ReadOggInfo(MediaBytes bytes, TMediaInfoRec& record);
// Over a file the caller opened; fileName goes into the record.
bool ReadOggInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& record);

} // namespace qv
