// The ID3v1 tag (the last 128 bytes of an MP3) and a Lyrics3 version 2 block in front of it.
// Texts are ISO-8859-1 in the file and UTF-8 here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mediainfo/MediaFile.h"

namespace qv {

// The ID3v1 genre list as extended by Winamp: codes 0-147; empty for any other code.
std::string_view ID3v1GenreName(int code);
inline constexpr int kID3v1GenreCount = 148;

class TID3v1 {
public:
    TID3v1() { Reset(); }
    void Reset();

    // True when no file error occurred, whether or not a tag exists. False for a file shorter
    // than the tag, or one that cannot be read; what was stored before the error stays.
    bool Read(const std::string& fileName, bool readFields = true);
    bool Read(MediaFile& file, bool readFields = true);
    bool Read(MediaBytes bytes, bool readFields = true);

    bool Exists() const { return exists_; }
    int Version() const { return version_; } // 1: ID3v1.0, 2: ID3v1.1
    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    const std::string& Year() const { return year_; }
    const std::string& Comment() const { return comment_; }
    std::uint8_t Track() const { return track_; }
    std::uint8_t GenreCode() const { return genre_; }
    std::string GenreName() const { return std::string(ID3v1GenreName(genre_)); }
    std::string TrackText() const { return track_ ? std::to_string(track_) : std::string(); }

    bool LyricsPresent() const { return lyricsPresent_; }
    std::int32_t LyricsSize() const { return lyricsSize_; }
    const std::string& Lyrics() const { return lyrics_; }
    const std::string& Author() const { return author_; }
    const std::string& ImageLink() const { return imageLink_; }

    // Bytes at the end of the file that are not audio: the Lyrics3 block (with its 15-byte
    // footer) and the 128-byte tag.
    std::int64_t TotalTagSize() const {
        return (lyricsSize_ > 0 ? lyricsSize_ + 15 : 0) + (exists_ ? 128 : 0);
    }

private:
    void ReadLyrics3Fields(MediaFile& file, std::int64_t from, std::int64_t to);

    bool exists_ = false;
    int version_ = 1;
    std::string title_, artist_, album_, year_, comment_;
    std::uint8_t track_ = 0;
    std::uint8_t genre_ = 255;
    bool lyricsPresent_ = false;
    std::int32_t lyricsSize_ = 0;
    std::string lyrics_, author_, imageLink_;
};

} // namespace qv
