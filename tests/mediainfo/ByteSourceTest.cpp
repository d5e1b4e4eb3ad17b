// The readers' in-memory entries: the bytes of a file give the record its file gives (with an
// empty file name), through the same code.
#include <gtest/gtest.h>

#include "TestMedia.h"
#include "mediainfo/AC3.h"
#include "mediainfo/AVIInfo.h"
#include "mediainfo/AVITag.h"
#include "mediainfo/MPEGaudio.h"
#include "mediainfo/OggVorbis.h"
#include "mediainfo/VX_MediaInfo.h"
#include "mediainfo/WMAfile.h"

using namespace qv;
using namespace qv::test;

namespace {

// One fixture and two entries of one reader; the test calls both on that fixture and compares the
// packed records.
struct EntryCase {
    const char* fixture;
    bool (*fromFile)(const std::string&, TMediaInfoRec&);
    bool (*fromBytes)(MediaBytes, TMediaInfoRec&);
};

// ReadAviInfo takes a third flag, so these wrappers pass false to fit EntryCase's two-argument
// pointer types. For the other readers, the pointer type alone picks the right overload.
bool AviFile(const std::string& f, TMediaInfoRec& r) {
    return ReadAviInfo(f, r, false);
}
bool AviBytes(MediaBytes b, TMediaInfoRec& r) {
    return ReadAviInfo(b, r, false);
}


} // namespace

TEST(ByteSource, EveryReaderReadsBytesAsItReadsTheFile) {
    const EntryCase cases[] = {
        {"lame-cbr-id3.mp3", ReadMpegInfo, ReadMpegInfo},
        {"ffmpeg-id3v23-utf16.mp3", ReadMpegInfo, ReadMpegInfo},
        {"wav-extensible.wav", ReadWaveInfo, ReadWaveInfo},
        {"ffmpeg-vorbis.ogg", ReadOggInfo, ReadOggInfo},
        {"ffmpeg-wmav2.wma", ReadWmaInfo, ReadWmaInfo},
        {"ffmpeg-stereo.ac3", ReadAc3Info, ReadAc3Info},
        {"ffmpeg-mpeg4.avi", AviFile, AviBytes},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        TMediaInfoRec fromFile, fromBytes;
        ASSERT_TRUE(c.fromFile(Fixture(c.fixture), fromFile));
        const Bytes bytes = FileBytes(Fixture(c.fixture));
        // Guards the fixture itself: a failed read would leave no bytes to hand to the second
        // entry.
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(c.fromBytes(bytes, fromBytes));
        EXPECT_TRUE(fromBytes.FileName.empty());
        // The bytes entry leaves the name empty, so the file's record drops its name before the
        // two packed forms are compared.
        fromFile.FileName.clear();
        EXPECT_EQ(PackMediaInfoRec(fromFile), PackMediaInfoRec(fromBytes));
    }
}

TEST(ByteSource, TagReadersAndTheInfoTagReaderTakeBytes) {
    const Bytes mp3 = FileBytes(Fixture("ffmpeg-id3v24-utf8.mp3"));
    TID3v2 v2;
    ASSERT_TRUE(v2.Read(MediaBytes(mp3)));
    EXPECT_EQ(v2.Artist(), "Björk");
    TID3v1 v1;
    ASSERT_TRUE(v1.Read(MediaBytes(mp3)));
    EXPECT_TRUE(v1.Exists());

    TINFO_tags fromFile, fromBytes;
    ASSERT_EQ(ReadAviInfoTags(Fixture("ffmpeg-mpeg4.avi"), fromFile), itOk);
    ASSERT_EQ(ReadAviInfoTags(MediaBytes(FileBytes(Fixture("ffmpeg-mpeg4.avi"))), fromBytes), itOk);
    EXPECT_EQ(fromBytes.items, fromFile.items);
    EXPECT_EQ(fromBytes.items[0], "Avi Title");
    // An empty byte source is a read error, not an empty tag list.
    EXPECT_EQ(ReadAviInfoTags(MediaBytes(), fromBytes), itReadError);
}
