// quorvista-playlist run as users and scripts run it: its output, the files it writes, and that a
// failing command says so and writes nothing.
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "TestSupport.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

struct ToolRun {
    int status;
    std::string out;
};

// Runs the tool in folder cwd with the given arguments (single-quoted for the shell).
ToolRun Tool(const std::string& cwd, const std::vector<std::string>& args) {
    std::string cmd = "cd '" + cwd + "' && '" QV_PLAYLIST_TOOL "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        run.out.append(buf, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class PlaylistToolTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(PlaylistToolTest, ListPrintsTheEntriesAsTheModelHoldsThem) {
    const std::string a = dir.write("m/a.mp3");
    dir.write("m/list.m3u",
              "#EXTM3U\r\n#EXTINF:215,Artist - Song\r\na.mp3\r\n#EXTINF:3,gone\r\ngone.mp3\r\n");
    dir.write("m/own.crv", "/x/kept.mp3|Kept|none\r\n");
    ToolRun m3u = Tool(dir.path(), {"list", "m/list.m3u"});
    EXPECT_EQ(m3u.status, 0);
    EXPECT_EQ(m3u.out, a + "|Artist - Song|215\n");
    ToolRun crv = Tool(dir.path(), {"list", dir.file("m/own.crv")});
    EXPECT_EQ(crv.status, 0);
    EXPECT_EQ(crv.out, "/x/kept.mp3|Kept|none\n");
}

TEST_F(PlaylistToolTest, ConvertTakesTheFormatFromTheNameOrTheOption) {
    const std::string a = dir.write("a.mp3");
    dir.write("in.crv", a + "|Song|7\r\n");
    EXPECT_EQ(Tool(dir.path(), {"convert", "in.crv", "out.pls"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("out.pls")),
              "[playlist]\r\nFile1=" + a +
                  "\r\nTitle1=Song\r\nLength1=7\r\nNumberOfEntries=1\r\nVersion=2\r\n");
    EXPECT_EQ(Tool(dir.path(), {"convert", "in.crv", "out", "--format", "m3u"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("out.M3U")), "#EXTM3U\r\n#EXTINF:7,Song\r\n" + a + "\r\n");
    EXPECT_EQ(Tool(dir.path(), {"list", "out.pls"}).out, a + "|Song|7\n");
}

TEST_F(PlaylistToolTest, ScanAddsTheMediaFilesUnderAFolder) {
    dir.write("music/Band/b.mp3");
    dir.write("music/a.ogg");
    dir.write("music/notes.txt");
    dir.write("music/empty.wav", "");
    EXPECT_EQ(Tool(dir.path(), {"scan", "music", "-r", "-o", "all.crv", "--no-info"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("all.crv")), dir.file("music/a.ogg") + "|music - a|0\r\n" +
                                                    dir.file("music/Band/b.mp3") + "|Band - b|0\r\n");
    EXPECT_EQ(Tool(dir.path(), {"scan", dir.file("music"), "-o", "top.m3u", "--no-info"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("top.m3u")),
              "#EXTM3U\r\n#EXTINF:0,music - a\r\n" + dir.file("music/a.ogg") + "\r\n");
}

// Without --no-info each file's information gives its entry: the canonical WAV header of a
// 3-second file of 8 kHz mono 8-bit PCM.
TEST_F(PlaylistToolTest, ScanReadsTheFilesInformation) {
    std::string wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data"
                    "\xc0\x5d\0\0",
                    44);
    wav.resize(44 + 24000, '\x80');
    const std::string file = dir.write("music/Band/tone.wav", wav);
    EXPECT_EQ(Tool(dir.path(), {"scan", "music", "-r", "-o", "all.crv"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("all.crv")), file + "|Band - tone|3\r\n");
}

TEST_F(PlaylistToolTest, FailuresExitNonZeroAndWriteNothing) {
    const std::string a = dir.write("a.mp3");
    dir.write("in.m3u", a + "\n");
    dir.write("notes.txt", a + "\n");
    dir.dir("music");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string mustNotExist;
    } cases[] = {
        {{"list", "missing.m3u"}, 1, ""},
        {{"list", "notes.txt"}, 1, ""},
        {{"convert", "missing.m3u", "out.crv"}, 1, "out.crv"},
        {{"convert", "notes.txt", "out.crv"}, 1, "out.crv"},
        {{"convert", "in.m3u", "out.txt"}, 1, "out.txt"},
        {{"convert", "in.m3u", "out.crv", "--format", "wav"}, 1, "out.crv"},
        {{"convert", "in.m3u", "nowhere/out.crv"}, 1, "nowhere/out.crv"},
        {{"scan", "missing", "-o", "s.crv"}, 1, "s.crv"},
        {{"scan", "music", "-o", "s.doc"}, 1, "s.doc"},
        {{"scan", "music", "-o", "nowhere/s.pls"}, 1, "nowhere/s.pls"},
        {{"scan", "music"}, 2, ""},
        {{"list"}, 2, ""},
        {{"list", "in.m3u", "-r"}, 2, ""},
        {{"play", "in.m3u"}, 2, ""},
        {{}, 2, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        ToolRun run = Tool(dir.path(), c.args);
        EXPECT_EQ(run.status, c.status) << line;
        EXPECT_TRUE(run.out.empty()) << line;
        if (!c.mustNotExist.empty()) {
            EXPECT_FALSE(FileExists(dir.file(c.mustNotExist))) << line;
        }
    }
}

} // namespace
} // namespace qv
