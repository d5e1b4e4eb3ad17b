// AC3 (ATSC A/52) files: the first sync frame's header.
#pragma once

#include <cstdint>
#include <string>

#include "mediainfo/MediaFile.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

class TAC3 {
public:
    void Reset() { *this = TAC3(); }

    // True when the file starts with an AC3 sync frame whose header names a known bit rate.
    bool Read(const std::string& fileName);
    bool Read(MediaFile& file);

    bool Valid() const { return valid_; }
    bool OpenFailed() const { return openFailed_; }
    std::uint64_t FileSize() const { return fileSize_; }
    std::int32_t Channels() const { return channels_; } // full-band channels and the LFE channel
    std::int32_t Bits() const { return bits_; }
    std::int32_t SampleRate() const { return sampleRate_; }
    std::uint16_t BitRate() const { return bitRate_; } // kbit/s
    double Duration() const { return duration_; }      // seconds
    // The file's size against the PCM it decodes to (with a 44-byte WAV header), in percent.
    double Ratio() const;

private:
    std::uint64_t fileSize_ = 0;
    bool valid_ = false;
    bool openFailed_ = false;
    std::int32_t channels_ = 0;
    std::int32_t bits_ = 0;
    std::int32_t sampleRate_ = 0;
    std::uint16_t bitRate_ = 0;
    double duration_ = 0;
};

// The collector's entry for ".AC3": one audio stream, or false with the record untouched.
// Like the WAV reader it lets a file that cannot be opened end the request with
// MediaFileError (the playlist skips such a file).
bool ReadAc3Info(const std::string& fileName, TMediaInfoRec& record);
bool ReadAc3Info(MediaBytes bytes, TMediaInfoRec& record);
// Over a file the caller opened; fileName goes into the record.
bool ReadAc3Info(MediaFile& file, const std::string& fileName, TMediaInfoRec& record);

} // namespace qv
