// quorvista-info as a user runs it: output forms, exit status, folder walk, and that the media
// framework starts only for a file that needs the fall-back.
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "TestMedia.h"
#include "mediainfo/MediaInfoRec.h"

using namespace qvtest;

namespace {

struct Result {
    int status;
    std::string out;
};

// Runs the tool with the arguments (and environment settings in front); standard error goes
// to err.txt in the folder.
Result RunTool(const TempDir& dir, const std::string& args, const std::string& env = "") {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + env + " '" + QV_INFO_TOOL + "' " + args +
                            " 2>'" + dir.path() + "/err.txt'";
    FILE* p = ::popen(cmd.c_str(), "r");
    Result r{-1, {}};
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Err(const TempDir& dir) {
    return qv::ReadWholeFile(dir.path() + "/err.txt").value_or("");
}

} // namespace

TEST(InfoTool, SummaryAndExitStatus) {
    TempDir dir;
    const std::string mp3 = Fixture("lame-cbr-id3.mp3");
    Result r = RunTool(dir, "'" + mp3 + "' --no-fallback");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("CBR Artist - CBR Title"), std::string::npos) << r.out;

    r = RunTool(dir, "'" + mp3 + "' '" + dir.path() + "/missing.mp3' --no-fallback");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(Err(dir).find("missing.mp3: No such file or directory"), std::string::npos) << Err(dir);
    EXPECT_NE(r.out.find("CBR Title"), std::string::npos) << "the good file is still described";

    EXPECT_EQ(RunTool(dir, "--no-such-option x").status, 2);
    EXPECT_EQ(RunTool(dir, "").status, 2);
    EXPECT_EQ(RunTool(dir, "--raw '" + mp3 + "' '" + mp3 + "'").status, 2);
}

TEST(InfoTool, JsonHoldsEveryFieldOfTheRecord) {
    TempDir dir;
    const Result r = RunTool(dir, "--json --no-fallback '" + Fixture("ffmpeg-id3v24-utf8.mp3") + "'");
    ASSERT_EQ(r.status, 0);
    const char* keys[] = {"\"file\":",
                          "\"ok\":true",
                          "\"size\":",
                          "\"streams\":[{\"kind\":1",
                          "\"type_text\":",
                          "\"duration\":",
                          "\"compression\":85",
                          "\"sample_rate\":44100",
                          "\"frame_rate\":",
                          "\"bit_rate\":96",
                          "\"vbit_rate\":0",
                          "\"channels\":2",
                          "\"bit_count\":",
                          "\"width\":",
                          "\"height\":",
                          "\"key_frames\":",
                          "\"tags\":{\"artist\":\"Björk\"",
                          "\"comment\":",
                          "\"copyright\":\"© Someone\"",
                          "\"title\":",
                          "\"product\":\"Ålbum\"",
                          "\"source\":",
                          "\"subject\":\"1999\"",
                          "\"display_name\":\"3/12\"",
                          "\"genre\":\"Pop\"",
                          "\"language\":",
                          "\"software\":\"Enc ü\""};
    for (const char* k : keys)
        EXPECT_NE(r.out.find(k), std::string::npos) << k << " in " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

TEST(InfoTool, RawIsTheRecordsByteForm) {
    TempDir dir;
    const Result r = RunTool(dir, "--raw '" + Fixture("wav-list-chunk.wav") + "'");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.out.size(), qv::kMediaInfoRecSize);
    const qv::TMediaInfoRec rec = qv::UnpackMediaInfoRec(qv::ByteView(std::string_view(r.out)));
    EXPECT_EQ(rec.FileName, Fixture("wav-list-chunk.wav"));
    EXPECT_EQ(rec.StreamCount, 1);
    EXPECT_EQ(rec.Streams[0].SampleRate, 44100);
}

TEST(InfoTool, FoldersAreWalkedOnlyWhenAsked) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/music/sub");
    std::filesystem::copy_file(Fixture("lame-id3v1.mp3"), dir.path() + "/music/sub/b.mp3");
    std::filesystem::copy_file(Fixture("wav-canonical.wav"), dir.path() + "/music/a.WAV");
    dir.write("music/notes.txt", Str("text"));
    std::filesystem::create_directory_symlink(dir.path() + "/music", dir.path() + "/music/sub/loop");

    Result r = RunTool(dir, "--json --no-fallback -r '" + dir.path() + "/music'");
    EXPECT_EQ(r.status, 0) << Err(dir);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    EXPECT_LT(r.out.find("a.WAV"), r.out.find("b.mp3"));
    EXPECT_EQ(r.out.find("notes.txt"), std::string::npos);

    r = RunTool(dir, "'" + dir.path() + "/music'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(Err(dir).find("is a folder"), std::string::npos);
}

TEST(InfoTool, AviTagOptionsReadAndWriteInfoItems) {
    TempDir dir;
    // A hand-made AVI: RIFF header, hdrl list, movi list with one chunk, idx1 with one entry.
    using namespace std::string_literals;
    std::string avi = "RIFF____AVI LIST\x04\x00\x00\x00hdrlLIST\x0c\x00\x00\x00movi00dc\x00\x00\x00\x00"
                      "idx1\x10\x00\x00\x00"
                      "00dc\x10\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00"s;
    const std::uint32_t riff = static_cast<std::uint32_t>(avi.size() - 8);
    for (int i = 0; i < 4; ++i) avi[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
    const std::string file = dir.write("clip.avi", Str(avi));
    Result r = RunTool(dir, "--set-avi-tag INAM=Title IART=Someone '" + file + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    r = RunTool(dir, "--avi-tags '" + file + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "INAM=Title\nIART=Someone\n"); // table order
    EXPECT_EQ(RunTool(dir, "--avi-tags '" + dir.path() + "/missing.avi'").status, 1);
    EXPECT_EQ(RunTool(dir, "--set-avi-tag INAM=x").status, 2);
}

TEST(InfoTool, MediaFrameworkStartsOnlyForTheFallBack) {
    // GStreamer writes its plug-in registry where GST_REGISTRY says when it starts.
    TempDir dir;
    const std::string registry = dir.path() + "/registry.bin";
    const std::string env = "GST_REGISTRY='" + registry + "'";
    RunTool(dir, "'" + Fixture("lame-cbr-id3.mp3") + "' '" + Fixture("wav-canonical.wav") + "'", env);
    EXPECT_FALSE(std::filesystem::exists(registry));
    const std::string other = dir.write("clip.xyz", Bytes(100, 1));
    RunTool(dir, "--no-fallback '" + other + "'", env);
    EXPECT_FALSE(std::filesystem::exists(registry));
    RunTool(dir, "'" + other + "'", env);
    EXPECT_TRUE(std::filesystem::exists(registry));
}
