// MPEG-1/2/2.5 audio (layers I-III): the first frame, a Xing or VBRI header in it, the encoder
// guess, the average bit rate and the duration; the ID3v2 and ID3v1/Lyrics3 tags of the same
// file are read through the same open file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "mediainfo/ID3v1.h"
#include "mediainfo/ID3v2.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

struct VBRData {
    bool Found = false;
    std::string ID; // "Xing" or "VBRI"
    std::uint32_t Frames = 0;
    std::uint32_t Bytes = 0;
    std::uint8_t Scale = 0; // quality
    std::string VendorID;
};

struct TMpegFrame {
    bool Found = false;
    std::int64_t Position = 0; // after reading: the frame's absolute file offset
    std::uint16_t Size = 0;
    bool Xing = false; // the six bytes after the header are zero (Xing's encoder leaves them so)
    std::array<std::uint8_t, 4> Data{};
    std::uint8_t VersionID = 1; // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    std::uint8_t LayerID = 0;   // 1 Layer III, 2 Layer II, 3 Layer I
    bool ProtectionBit = false;
    std::uint16_t BitRateID = 0;
    std::uint16_t SampleRateID = 3;
    bool PaddingBit = false;
    bool PrivateBit = false;
    std::uint8_t ModeID = 4; // 0 Stereo, 1 Joint Stereo, 2 Dual Channel, 3 Mono
    std::uint8_t ModeExtensionID = 4;
    bool CopyrightBit = false;
    bool OriginalBit = false;
    std::uint8_t EmphasisID = 2;
};

inline constexpr std::size_t kMpegBlockSize = 3458; // twice the longest frame searched for
inline constexpr std::size_t kMaxMpegFrameLength = 1729;

enum MpegEncoder : std::uint8_t { meUnknown, meXing, meFhG, meLAME, meBlade, meGoGo, meShine, meQDesign };
extern const std::array<const char*, 8> kMpegEncoderNames;

// Header rules, exposed for the tests.
bool LooksLikeFrameHeader(const std::uint8_t* b);
TMpegFrame DecodeFrameHeader(const std::uint8_t* b);
int MpegBitRate(const TMpegFrame& f);    // kbit/s from the tables; 0 for reserved codes
int MpegSampleRate(const TMpegFrame& f); // Hz; 0 for reserved codes
int FrameCoefficient(const TMpegFrame& f);
int FramePadding(const TMpegFrame& f);
int FrameLength(const TMpegFrame& f);

class TMPEGaudio {
public:
    TMPEGaudio() { Reset(); }
    void Reset();

    // True when the file was opened and read without an error, not that it is MPEG audio
    // (IsValid says that).
    // fast: a variable-rate file without a VBR header keeps the estimate from its first frame
    // instead of having its frames counted.
    bool Read(const std::string& fileName, bool fast = false);
    bool Read(MediaBytes bytes, bool fast = false);
    bool Read(MediaFile& file, bool fast = false);

    bool IsValid() const;
    std::uint16_t AverageBitRate() const; // kbit/s
    std::uint16_t SampleRateHz() const;
    double DurationSeconds() const;
    std::uint8_t EncoderId() const;
    std::string EncoderText() const;

    const TMpegFrame& Frame() const { return frame_; }
    const VBRData& VBR() const { return vbr_; }
    // Frames whose bit rates differ although no VBR header says so (frames at the start and at
    // the end of the stream are compared).
    bool VariableWithoutHeader() const { return variable_; }
    // The frames counted in such a file (0 when they were not counted).
    std::uint32_t CountedFrames() const { return countedFrames_; }
    // True when the stream's rate varies: a VBR header, or frames that disagree.
    bool IsVariable() const { return vbr_.Found || variable_; }
    const std::string& VendorID() const { return vendorID_; }
    std::int64_t FileLength() const { return fileLength_; }
    std::int64_t AudioStart() const { return audioStart_; }
    std::int64_t AudioEnd() const { return audioEnd_; }
    const TID3v1& ID3v1() const { return id3v1_; }
    const TID3v2& ID3v2() const { return id3v2_; }
    // An APEv2 tag in front of the ID3v1 tag (its bytes are no audio); 0 without one.
    std::int64_t ApeTagSize() const { return apeSize_; }

    // The frame search gives up this far behind the ID3v2 tag: a file that is no MPEG audio
    // is not read to its end.
    static constexpr std::int64_t kMaxFrameSearch = 1 << 20;

private:
    void ResetAudio();
    bool ReadOpen(MediaFile& file, bool fast);
    void FindApeTag(MediaFile& file);
    bool SameStream(const std::uint8_t* b) const;
    int BitRateNear(MediaFile& file, std::int64_t pos);
    void CheckVariableRate(MediaFile& file, const std::uint8_t* block, std::size_t length, std::size_t first);
    void CountFrames(MediaFile& file);
    void FindFirstFrame(const std::uint8_t* block, std::size_t length);
    void FindVbrHeader(const std::uint8_t* block, std::size_t length, std::size_t at);

    std::int64_t fileLength_ = 0;
    std::string vendorID_;
    VBRData vbr_;
    TMpegFrame frame_;
    std::int64_t audioStart_ = 0, audioEnd_ = 0;
    std::int64_t apeSize_ = 0;
    bool variable_ = false;
    std::uint32_t countedFrames_ = 0;
    std::int64_t countedBytes_ = 0;
    TID3v1 id3v1_;
    TID3v2 id3v2_;
};

// The encoder's vendor text in a 3458-byte block: searched backwards from its end over the last
// searchLength + 8 bytes. A LAME text is its four letters and up to five of the version
// ("LAME3.100").
std::string FindEncoderId(const std::uint8_t* block, std::size_t searchLength);

// The collector's reader for ".MP3": false (record untouched) unless the file holds MPEG audio.
// The in-memory entry leaves the record's file name empty.
// fast: see TMPEGaudio::Read (the two-argument entries read in full).
bool ReadMpegInfo(const std::string& fileName, TMediaInfoRec& rec);
bool ReadMpegInfo(const std::string& fileName, TMediaInfoRec& rec, bool fast);
bool ReadMpegInfo(MediaBytes bytes, TMediaInfoRec& rec);
bool ReadMpegInfo(MediaBytes bytes, TMediaInfoRec& rec, bool fast);
// Over a file the caller opened; fileName goes into the record.
bool ReadMpegInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& rec, bool fast);

} // namespace qv
