// The ID3v2 tag at the start of an MP3, versions 2.2, 2.3 and 2.4: the size of the tag (where
// the audio begins) and the texts of the frames the player shows. Texts are UTF-8 here whatever
// the frame's encoding (ISO-8859-1, UTF-16 with or without byte-order mark, UTF-8).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mediainfo/MediaFile.h"

namespace qv {

// Frames the reader keeps, with their 2.3/2.4 and 2.2 identifiers.
enum class ID3Frame : std::uint8_t {
    Title,
    Artist,
    Album,
    Track,
    Year,
    Genre,
    Comment,
    Composer,
    Encoder,
    Copyright,
    Language,
    Link,
    RecordingTime,
    OrigArtist,
    ContentGroup,
    OrigAlbum,
    Size,
    Count_
};
struct ID3FrameId {
    ID3Frame frame;
    const char* id4;
    const char* id3;
};
inline constexpr std::size_t kID3FrameCount = static_cast<std::size_t>(ID3Frame::Count_);
extern const std::array<ID3FrameId, kID3FrameCount> kID3Frames;

class TID3v2 {
public:
    TID3v2() { Reset(); }
    void Reset();

    // True when the file could be opened and its first 10 bytes read, whether or not a tag
    // exists.
    bool Read(const std::string& fileName);
    bool Read(MediaFile& file);
    bool Read(MediaBytes bytes);

    bool Exists() const { return exists_; }
    std::uint8_t Version() const { return version_; }
    // Header, frames and footer; 0 without a tag and when the stated size exceeds the file.
    std::uint32_t TagSize() const { return tagSize_; }

    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    std::uint16_t Track() const { return track_; }
    const std::string& TrackText() const { return trackText_; }
    const std::string& Year() const { return year_; }
    const std::string& Genre() const { return genre_; }
    const std::string& Comment() const { return comment_; }
    const std::string& Composer() const { return composer_; }
    const std::string& Encoder() const { return encoder_; }
    const std::string& Copyright() const { return copyright_; }
    const std::string& Language() const { return language_; }
    const std::string& Link() const { return link_; }
    const std::string& SizeText() const { return sizeText_; }

    // The longest part of a frame's data that is kept; the rest of a frame is skipped.
    static constexpr std::size_t kMaxFrameData = 500;
    // An unsynchronised tag is undone in memory up to this size; frames behind it are not read.
    static constexpr std::int64_t kMaxUnsyncTag = 16 << 20;

private:
    void ReadFrames(MediaFile& file, std::int64_t start, std::int64_t end, bool tagUnsync);
    void Derive();

    bool exists_ = false;
    std::uint8_t version_ = 0;
    std::uint32_t tagSize_ = 0;
    // The kept frames' data (encoding byte first), by table entry.
    std::array<std::vector<std::uint8_t>, kID3FrameCount> frames_;
    std::vector<std::vector<std::uint8_t>> comments_; // every COMM frame, in file order
    std::string title_, artist_, album_, trackText_, year_, genre_, comment_, composer_, encoder_, copyright_,
        language_, link_, sizeText_;
    std::uint16_t track_ = 0;
};

// The text of a text frame's data (encoding byte first): decoded to UTF-8, up to its first
// terminator, blanks and control characters removed at both ends.
std::string ID3FrameText(const std::vector<std::uint8_t>& data);

} // namespace qv
