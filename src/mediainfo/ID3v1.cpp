/*
 * Reads the 128-byte ID3v1 tag at the end of a file and a Lyrics3 version 2 block that may sit
 * just before it, turning their ISO-8859-1 texts into strings held by TID3v1. Each Read overload
 * ends in Read(MediaFile&), which resets all fields, reads the tag, then looks for the 15-byte
 * Lyrics3 footer in front of the tag (or at the file's end when there is no tag) and follows its
 * size back to LYRICSBEGIN. ReadLyrics3Fields then walks the length-prefixed fields. Because it
 * runs after the tag fields are stored, the longer Lyrics3 title, artist, album and comment
 * replace the 30-byte ones. With readFields false, only the presence flags and the lyrics size are
 * found.
 */
#include "mediainfo/ID3v1.h"

#include <array>

#include "mediainfo/TagText.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

// Winamp's extension of the ID3v1 list, in its published order and spellings.
constexpr std::array<std::string_view, kID3v1GenreCount> kGenres = {"Blues",
                                                                    "Classic Rock",
                                                                    "Country",
                                                                    "Dance",
                                                                    "Disco",
                                                                    "Funk",
                                                                    "Grunge",
                                                                    "Hip-Hop",
                                                                    "Jazz",
                                                                    "Metal",
                                                                    "New Age",
                                                                    "Oldies",
                                                                    "Other",
                                                                    "Pop",
                                                                    "R&B",
                                                                    "Rap",
                                                                    "Reggae",
                                                                    "Rock",
                                                                    "Techno",
                                                                    "Industrial",
                                                                    "Alternative",
                                                                    "Ska",
                                                                    "Death Metal",
                                                                    "Pranks",
                                                                    "Soundtrack",
                                                                    "Euro-Techno",
                                                                    "Ambient",
                                                                    "Trip-Hop",
                                                                    "Vocal",
                                                                    "Jazz+Funk",
                                                                    "Fusion",
                                                                    "Trance",
                                                                    "Classical",
                                                                    "Instrumental",
                                                                    "Acid",
                                                                    "House",
                                                                    "Game",
                                                                    "Sound Clip",
                                                                    "Gospel",
                                                                    "Noise",
                                                                    "AlternRock",
                                                                    "Bass",
                                                                    "Soul",
                                                                    "Punk",
                                                                    "Space",
                                                                    "Meditative",
                                                                    "Instrumental Pop",
                                                                    "Instrumental Rock",
                                                                    "Ethnic",
                                                                    "Gothic",
                                                                    "Darkwave",
                                                                    "Techno-Industrial",
                                                                    "Electronic",
                                                                    "Pop-Folk",
                                                                    "Eurodance",
                                                                    "Dream",
                                                                    "Southern Rock",
                                                                    "Comedy",
                                                                    "Cult",
                                                                    "Gangsta",
                                                                    "Top 40",
                                                                    "Christian Rap",
                                                                    "Pop/Funk",
                                                                    "Jungle",
                                                                    "Native American",
                                                                    "Cabaret",
                                                                    "New Wave",
                                                                    "Psychadelic",
                                                                    "Rave",
                                                                    "Showtunes",
                                                                    "Trailer",
                                                                    "Lo-Fi",
                                                                    "Tribal",
                                                                    "Acid Punk",
                                                                    "Acid Jazz",
                                                                    "Polka",
                                                                    "Retro",
                                                                    "Musical",
                                                                    "Rock & Roll",
                                                                    "Hard Rock",
                                                                    "Folk",
                                                                    "Folk-Rock",
                                                                    "National Folk",
                                                                    "Swing",
                                                                    "Fast Fusion",
                                                                    "Bebob",
                                                                    "Latin",
                                                                    "Revival",
                                                                    "Celtic",
                                                                    "Bluegrass",
                                                                    "Avantgarde",
                                                                    "Gothic Rock",
                                                                    "Progressive Rock",
                                                                    "Psychedelic Rock",
                                                                    "Symphonic Rock",
                                                                    "Slow Rock",
                                                                    "Big Band",
                                                                    "Chorus",
                                                                    "Easy Listening",
                                                                    "Acoustic",
                                                                    "Humour",
                                                                    "Speech",
                                                                    "Chanson",
                                                                    "Opera",
                                                                    "Chamber Music",
                                                                    "Sonata",
                                                                    "Symphony",
                                                                    "Booty Bass",
                                                                    "Primus",
                                                                    "Porn Groove",
                                                                    "Satire",
                                                                    "Slow Jam",
                                                                    "Club",
                                                                    "Tango",
                                                                    "Samba",
                                                                    "Folklore",
                                                                    "Ballad",
                                                                    "Power Ballad",
                                                                    "Rhythmic Soul",
                                                                    "Freestyle",
                                                                    "Duet",
                                                                    "Punk Rock",
                                                                    "Drum Solo",
                                                                    "A capella",
                                                                    "Euro-House",
                                                                    "Dance Hall",
                                                                    "Goa",
                                                                    "Drum & Bass",
                                                                    "Club-House",
                                                                    "Hardcore",
                                                                    "Terror",
                                                                    "Indie",
                                                                    "BritPop",
                                                                    "Negerpunk",
                                                                    "Polsk Punk",
                                                                    "Beat",
                                                                    "Christian Gangsta Rap",
                                                                    "Heavy Metal",
                                                                    "Black Metal",
                                                                    "Crossover",
                                                                    "Contemporary Christian",
                                                                    "Christian Rock",
                                                                    "Merengue",
                                                                    "Salsa",
                                                                    "Thrash Metal",
                                                                    "Anime",
                                                                    "JPop",
                                                                    "Synthpop"};

// Uses f.size(), not n, as the view's length, so the view covers exactly the bytes that sub gave
// back.
std::string_view Field(ByteView b, std::size_t off, std::size_t n) {
    const ByteView f = b.sub(off, n);
    return {reinterpret_cast<const char*>(f.data()), f.size()};
}

// A fixed-width ISO-8859-1 field: up to its first zero byte, trailing blanks removed.
std::string Latin1Field(std::string_view raw) {
    // The text is cut at the first zero byte before it is trimmed, so padding after the terminator
    // never reaches it: a 30-byte title "Song" followed by a zero and leftover bytes yields
    // "Song".
    return Latin1TagText(TrimControlRight(UpToNul(raw)));
}
std::string Latin1Trimmed(std::string_view raw) {
    // Lyrics3 fields carry their own length, so there is no cut at a zero byte here, and control
    // characters are trimmed at both ends instead of only the right.
    return Latin1TagText(TrimControl(raw));
}

// Lyrics3 keeps the line ends of the system that wrote it; they become CR LF.
std::string NormaliseLineEnds(std::string_view s) {
    // First pass: each CR gets an LF after it, so a lone CR becomes CR LF and an existing CR LF
    // becomes CR LF LF.
    std::string crlf;
    // The extra 16 bytes are only headroom; appends beyond them just grow the string.
    crlf.reserve(s.size() + 16);
    for (char c : s) {
        crlf += c;
        if (c == '\r') crlf += '\n';
    }
    std::string out;
    out.reserve(crlf.size());
    // Second pass: each CR LF LF made by the first pass collapses back to CR LF. Trace: "a\r\nb"
    // becomes "a\r\n\nb" and then "a\r\nb"; "a\rb" becomes "a\r\nb" and stays so. A lone LF is
    // left as it is.
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        out += crlf[i];
        // The test i + 2 < size keeps both look-ahead reads inside crlf; a CR LF LF that ends the
        // string still collapses, because its last index is size - 1.
        if (crlf[i] == '\r' && i + 2 < crlf.size() && crlf[i + 1] == '\n' && crlf[i + 2] == '\n') {
            out += '\n';
            // Together with the loop's ++i, this skips the two LFs that the one appended LF stands
            // for.
            i += 2;
        }
    }
    return out;
}

} // namespace

std::string_view ID3v1GenreName(int code) {
    // Codes outside 0 to 147 return an empty view, including the 255 that Reset stores for no
    // genre.
    return code >= 0 && code < kID3v1GenreCount ? kGenres[static_cast<std::size_t>(code)]
                                                : std::string_view();
}

// Restores the state of a file with neither tag nor lyrics: genre 255 lies outside the list so
// GenreName is empty, track 0 makes TrackText empty, and the version is 1.
void TID3v1::Reset() {
    exists_ = false;
    version_ = 1;
    title_.clear(), artist_.clear(), album_.clear(), year_.clear(), comment_.clear();
    track_ = 0;
    genre_ = 255;
    lyricsPresent_ = false;
    lyricsSize_ = 0;
    lyrics_.clear(), author_.clear(), imageLink_.clear();
}

bool TID3v1::Read(const std::string& fileName, bool readFields) {
    // Reset comes first, so a file that fails to open keeps no fields from an earlier read.
    Reset();
    MediaFile file;
    if (!file.Open(fileName)) return false;
    return Read(file, readFields);
}

bool TID3v1::Read(MediaBytes bytes, bool readFields) {
    MediaFile file;
    // No Reset here, because Read(MediaFile&) resets first.
    file.Open(bytes);
    return Read(file, readFields);
}

bool TID3v1::Read(MediaFile& file, bool readFields) {
    Reset();
    const std::int64_t size = static_cast<std::int64_t>(file.Size());
    // A file shorter than the tag is a file error and returns false; it is not treated as a
    // missing tag.
    if (size < 128) return false;
    ByteView b;
    // The tag is always the last 128 bytes: with a size of 1000 they are bytes 872 to 999.
    if (!file.ReadExact(size - 128, 128, b)) return false;
    if (b.matches(0, "TAG")) {
        exists_ = true;
        if (readFields) {
            const std::uint8_t b125 = b.u8(125), b126 = b.u8(126);
            // ID3v1.1 uses byte 125 as the comment's terminator and byte 126 as the track, so a
            // zero (or blank) there followed by a non-zero (or non-blank) byte marks version 2.
            // Bytes 0,7 give version 2, track 7 and a 28-byte comment; bytes 0,0 give version 1
            // with a 30-byte comment.
            version_ = ((b125 == 0 && b126 != 0) || (b125 == ' ' && b126 != ' ')) ? 2 : 1;
            title_ = Latin1Field(Field(b, 3, 30));
            artist_ = Latin1Field(Field(b, 33, 30));
            album_ = Latin1Field(Field(b, 63, 30));
            // The year is the 4 bytes at 93 to 96, and the comment starts right after it at 97.
            year_ = Latin1Field(Field(b, 93, 4));
            if (version_ == 1) {
                comment_ = Latin1Field(Field(b, 97, 30));
            } else {
                comment_ = Latin1Field(Field(b, 97, 28));
                track_ = b126;
            }
            // Stored raw: a code outside the list, such as 200, keeps its value while GenreName is
            // empty.
            genre_ = b.u8(127);
        }
    }

    // The Lyrics3 footer (6 size digits, then LYRICS200) lies just before the tag, or at the very
    // end when there is no tag. With a size of 10000 and a tag present, it starts at 9857.
    const std::int64_t footer = size - 15 - (exists_ ? 128 : 0);
    // A file of 128 to 142 bytes that holds a tag has no room for a footer and returns false here,
    // with the tag fields already stored.
    if (footer < 0) return false;
    if (!file.ReadExact(footer, 15, b)) return false;
    // A missing footer is not an error: the tag alone was read.
    if (Field(b, 6, 9) != "LYRICS200") return true;
    // Digits that fail to parse count as 0, which means no lyrics.
    lyricsSize_ = static_cast<std::int32_t>(DecimalNumber(Field(b, 0, 6)).value_or(0));
    // A zero or negative size is cleared to 0, so TotalTagSize adds no 15-byte footer.
    if (lyricsSize_ <= 0) {
        lyricsSize_ = 0;
        return true;
    }
    // A size that reaches before the start of the file is a damaged footer, not a file error:
    // the audio in front of it is still readable.
    const std::int64_t begin = footer - lyricsSize_;
    // The size counts from LYRICSBEGIN up to the footer: continuing the example, a size of 500
    // puts LYRICSBEGIN at 9357. The begin < 0 test comes first, so no read is made at a negative
    // offset. A missing marker zeroes lyricsSize_, so TotalTagSize leaves the block out.
    if (begin < 0 || !file.ReadExact(begin, 11, b) || Field(b, 0, 11) != "LYRICSBEGIN") {
        lyricsSize_ = 0;
        return true;
    }
    lyricsPresent_ = true;
    // The fields run from just after the 11-byte marker to the footer, 9368 to 9857 in the
    // example. This call comes after the tag fields are set, so the Lyrics3 texts override them.
    if (readFields) ReadLyrics3Fields(file, begin + 11, footer);
    return true;
}

// Walks fields made of a 3-letter id, a 5-digit decimal length and that many bytes, stopping once
// fewer than 8 bytes remain before `to`. An unreadable header, a bad length or an unknown id ends
// the walk, and fields already stored are kept.
void TID3v1::ReadLyrics3Fields(MediaFile& file, std::int64_t from, std::int64_t to) {
    // The fields lie between LYRICSBEGIN and the footer; nothing outside that range is read.
    for (std::int64_t pos = from; pos + 8 <= to;) {
        ByteView b;
        if (!file.ReadExact(pos, 8, b)) return;
        const std::string id(Field(b, 0, 3)); // a copy: the data read may reuse b's buffer
        const auto len = DecimalNumber(Field(b, 3, 5));
        // A length that runs past the footer ends the walk: at pos 9368, a length of 500 would
        // need 9368 + 8 + 500 = 9876, which is more than 9857.
        if (!len || *len < 0 || pos + 8 + *len > to) return;
        const ByteView data = file.ReadAt(pos + 8, static_cast<std::size_t>(*len));
        // A failed data read ends the walk without storing this field.
        if (file.LastReadFailed()) return;
        const std::string_view text = Field(data, 0, data.size());
        // IND is recognised but nothing from it is stored, so it is stepped over instead of ending
        // the walk.
        if (id == "IND") {
        } else if (id == "LYR") {
            // Only the lyrics get their line ends normalised; the other texts are just converted
            // and trimmed.
            lyrics_ = NormaliseLineEnds(Latin1Trimmed(text));
        } else if (id == "INF") {
            // INF, EAL, EAR and ETT replace what the ID3v1 tag gave, since Read stored those
            // values first.
            comment_ = Latin1Trimmed(text);
        } else if (id == "AUT") {
            author_ = Latin1Trimmed(text);
        } else if (id == "EAL") {
            album_ = Latin1Trimmed(text);
        } else if (id == "EAR") {
            artist_ = Latin1Trimmed(text);
        } else if (id == "ETT") {
            title_ = Latin1Trimmed(text);
        } else if (id == "IMG") {
            // The image link is converted but not trimmed.
            imageLink_ = Latin1TagText(text);
        } else {
            // An unrecognised id stops the walk, so no field after it is read.
            return;
        }
        // The next field begins right after this field's 8-byte header and its data.
        pos += 8 + *len;
    }
}

} // namespace qv
