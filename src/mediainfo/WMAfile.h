// Windows Media Audio files: the technical data and tags of the ASF header objects.
#pragma once

#include <cstdint>
#include <string>

#include "mediainfo/MediaFile.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

class TWMAfile {
public:
    void Reset() { *this = TWMAfile(); }

    // True when the file was read without an error; whether it is a WMA file says Valid().
    bool Read(const std::string& fileName);
    bool Read(MediaFile& file);

    bool Valid() const { return valid_; }
    std::uint32_t FileSize() const { return fileSize_; }
    std::uint8_t Channels() const { return channels_; }
    std::int32_t SampleRate() const { return sampleRate_; }
    double Duration() const { return duration_; }     // seconds
    std::int32_t BitRate() const { return bitRate_; } // kbit/s
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    std::int32_t Track() const { return track_; }
    const std::string& Year() const { return year_; }
    const std::string& Genre() const { return genre_; }
    const std::string& Comment() const { return comment_; }
    // The audio stream's own wave format tag (0x0160 version 1, 0x0161 version 2 ...).
    std::uint16_t FormatTag() const { return formatTag_; }

private:
    std::uint16_t formatTag_ = 0;
    bool valid_ = false;
    std::uint32_t fileSize_ = 0;
    std::uint8_t channels_ = 0;
    std::int32_t sampleRate_ = 0;
    double duration_ = 0;
    std::int32_t bitRate_ = 0;
    std::string title_, artist_, album_;
    std::int32_t track_ = 0;
    std::string year_, genre_, comment_;
};

// The collector's entry for ".WMA": one audio stream and the tags, or false with the record
// untouched.
bool ReadWmaInfo(const std::string& fileName, TMediaInfoRec& record);
bool ReadWmaInfo(MediaBytes bytes, TMediaInfoRec& record);
// Over a file the caller opened; fileName goes into the record.
bool ReadWmaInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& record);

} // namespace qv
