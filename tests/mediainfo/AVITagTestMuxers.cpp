// INFO tag editor on files made by real muxers at test time (ffmpeg, GStreamer's avimux), and on
// an OpenDML file over the 1 GB line made sparse. After every write the file must still parse for
// our own walk and for ffprobe, with the same streams, the movie list unchanged in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "AVITagTestCheck.h"
#include "AVITagTestSupport.h"
#include "mediainfo/AVITag.h"
#include "platform/FileSys.h"

namespace qv::test {
namespace {

std::string FixtureDir() {
    const std::string dir = std::string(QV_TEST_BINARY_DIR) + "/mediainfo/avitag-fixtures";
    CreateDirs(dir);
    return dir;
}

// Makes a fixture once per build folder: into a temporary name, then renamed, so that test
// processes running side by side never see half a file.
std::string Fixture(const std::string& name, const std::vector<std::vector<std::string>>& commands) {
    const std::string path = FixtureDir() + "/" + name;
    if (FileExists(path)) return path;
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    for (std::vector<std::string> cmd : commands) {
        for (std::string& a : cmd)
            if (std::size_t at = a.find("@OUT"); at != std::string::npos) a.replace(at, 4, tmp);
        if (test::Run(cmd) != 0) {
            ::unlink(tmp.c_str());
            return {};
        }
    }
    return ::rename(tmp.c_str(), path.c_str()) == 0 ? path : std::string();
}

const std::vector<std::string> kFfmpeg = {
    "ffmpeg", "-v",       "error", "-y",
    "-f",     "lavfi",    "-i",    "testsrc=size=64x48:rate=10",
    "-f",     "lavfi",    "-i",    "sine=frequency=440:sample_rate=8000",
    "-t",     "1",        "-c:v",  "mjpeg",
    "-c:a",   "pcm_s16le"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

struct MuxerCase {
    const char* name;
    const char* tool;
    std::vector<std::vector<std::string>> commands;
    std::vector<std::pair<std::string_view, std::string>> expected; // items the muxer wrote
};

TEST(AVITagMuxers, WritesKeepRealFilesPlayable) {
    const MuxerCase cases[] = {
        {"ffmpeg.avi", "ffmpeg", {With(kFfmpeg, {"-f", "avi", "@OUT"})}, {}},
        {"ffmpeg-meta.avi",
         "ffmpeg",
         {With(kFfmpeg, {"-metadata", "title=Muxed title", "-metadata", "artist=Muxed artist", "-metadata",
                         "comment=Muxed comment", "-f", "avi", "@OUT"})},
         {{"INAM", "Muxed title"}, {"IART", "Muxed artist"}, {"ICMT", "Muxed comment"}}},
        {"avimux.avi",
         "gst-launch-1.0",
         {{"gst-launch-1.0", "-q", "videotestsrc", "num-buffers=10", "!", "video/x-raw,width=64,height=48",
           "!", "jpegenc", "!", "avimux", "!", "filesink", "location=@OUT"}},
         {}},
        {"avimux-tags.avi",
         "gst-launch-1.0",
         {{"gst-launch-1.0", "-q", "videotestsrc", "num-buffers=10", "!", "video/x-raw,width=64,height=48",
           "!", "jpegenc", "!", "taginject", "tags=title=GstTitle,artist=GstArtist", "!", "avimux", "!",
           "filesink", "location=@OUT"}},
         {{"INAM", "GstTitle"}, {"IART", "GstArtist"}}},
    };
    // Small items fit in front of the movie list; long ones go behind the index; then back again,
    // and at last none at all.
    std::string longText(3000, 'L');
    const TINFO_tags writes[] = {
        Tags({{"INAM", "New title"}, {"ICRD", "2024-05-01"}}),
        Tags({{"INAM", "Long one"}, {"ICMT", longText}, {"IKEY", longText}, {"ISFT", "Quorvista"}}),
        Tags({{"INAM", "Short again"}}),
        TINFO_tags{},
    };
    const std::string dir = TempDir();
    for (const MuxerCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!HaveTool(c.tool) || !HaveTool("ffprobe"))
            GTEST_SKIP() << c.tool << " or ffprobe is not installed";
        const std::string fixture = Fixture(c.name, c.commands);
        ASSERT_FALSE(fixture.empty()) << "the muxer failed";
        const std::string probe = ProbeStreams(fixture);
        ASSERT_FALSE(probe.empty());

        TINFO_tags found;
        ASSERT_EQ(ReadAviInfoTags(fixture, found), itOk);
        for (const auto& [id, value] : c.expected)
            EXPECT_EQ(found.items.at(static_cast<std::size_t>(InfoTagIndex(id))), value) << id;

        const std::string path = dir + "/" + c.name, before = dir + "/before.avi";
        SparseCopy(fixture, path);
        for (const TINFO_tags& tags : writes) {
            SparseCopy(path, before);
            WriteAndCheck(path, before, tags);
            EXPECT_EQ(ProbeStreams(path), probe);
        }
        // ffprobe reads the INFO list in front of the movie list, where a short list goes.
        SparseCopy(fixture, path);
        ASSERT_EQ(WriteAviInfoTags(path, writes[0]), itOk);
        std::string title;
        test::Run({"ffprobe", "-v", "error", "-show_entries", "format_tags=title", "-of", "csv=p=0", path},
                  &title);
        EXPECT_EQ(title, "New title\n");
    }
}

// ffmpeg switches to OpenDML (further RIFF AVIX forms) past 1 GB. Black raw frames are zeros, so
// digging holes afterwards leaves a file of a few megabytes on disk.
TEST(AVITagMuxers, OpenDmlFileOverOneGigabyteKeepsItsFurtherForms) {
    if (!HaveTool("ffmpeg") || !HaveTool("ffprobe") || !HaveTool("fallocate"))
        GTEST_SKIP() << "ffmpeg, ffprobe or fallocate is not installed";
    const std::string fixture =
        Fixture("opendml.avi",
                {{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=black:size=4096x4096:rate=10",
                  "-frames:v", "66", "-c:v", "rawvideo", "-pix_fmt", "gray", "-f", "avi", "@OUT"},
                 {"fallocate", "--dig-holes", "@OUT"}});
    ASSERT_FALSE(fixture.empty());
    const AviShape shape = ParseAvi(fixture);
    ASSERT_TRUE(shape.valid) << shape.problem;
    ASSERT_EQ(shape.topLevel.back(), "RIFF:AVIX");
    ASSERT_GT(shape.moviEnd, 1u << 30);
    const std::string probe = ProbeStreams(fixture);
    ASSERT_FALSE(probe.empty());

    const std::string dir = TempDir();
    const std::string path = dir + "/odml.avi";
    SparseCopy(fixture, path);
    const AviShape after = WriteAndCheck(path, fixture, Tags({{"INAM", "Big"}, {"IART", "OpenDML"}}));
    EXPECT_EQ(after.topLevel, shape.topLevel);
    EXPECT_EQ(after.topLevelPos.back(), shape.topLevelPos.back());
    EXPECT_EQ(FileSize(path), FileSize(fixture));
    EXPECT_TRUE(SameRange(path, fixture, shape.formEnd, FileSize(fixture) - shape.formEnd));
    EXPECT_EQ(ProbeStreams(path), probe);

    // Too long for the room in front, and the further forms must not move: refused, unchanged.
    SparseCopy(path, fixture + ".before");
    EXPECT_EQ(WriteAviInfoTags(path, Tags({{"ICMT", std::string(5000, 'c')}})), itNoRoom);
    EXPECT_TRUE(SameRange(path, fixture + ".before", 0, FileSize(path)));
    ::unlink((fixture + ".before").c_str());
}

} // namespace
} // namespace qv::test
