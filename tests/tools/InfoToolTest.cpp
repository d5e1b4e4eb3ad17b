// quorvista-info as a user runs it: output forms, exit status, folder walk, and that the media
// framework starts only for a file that needs the fall-back.
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestMedia.h"
#include "mediainfo/MediaInfoRec.h"

using namespace qv::test;

namespace {

struct Result {
    int status;
    std::string out;
};

// Runs the tool with the arguments (and environment settings in front); standard error goes
// to err.txt in the folder.
Result RunTool(const TempDir& dir, const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " '" + QV_INFO_TOOL + "' " + args + " 2>'" + dir.path() + "/err.txt'";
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

// A WAV file by hand: 1 s of 8 kHz 16-bit mono silence and a LIST INFO chunk with the given title.
Bytes TaggedWav(std::string_view title) {
    Bytes info = Str("INAM");
    const std::uint32_t n = static_cast<std::uint32_t>(title.size() + 1);
    for (int k = 0; k < 4; ++k)
        info.push_back(static_cast<std::uint8_t>(n >> (8 * k)));
    Append(info, title);
    info.push_back(0);
    if (n & 1) info.push_back(0);
    Bytes b = Str("RIFF");
    b.insert(b.end(), {0, 0, 0, 0});
    Append(b, "WAVEfmt ");
    b.insert(b.end(), {16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0});
    Append(b, "LIST");
    const std::uint32_t l = static_cast<std::uint32_t>(4 + info.size());
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<std::uint8_t>(l >> (8 * k)));
    Append(b, "INFO");
    Append(b, info);
    Append(b, "data");
    b.insert(b.end(), {0x80, 0x3E, 0, 0});
    b.resize(b.size() + 16000, 0);
    return b;
}

// Tags and file names come from outside: their control characters must neither drive the
// terminal nor break a file's line in two.
TEST(InfoTool, ControlCharactersAreEscaped) {
    TempDir dir;
    const std::string hostile = "\x1b[31mRed\x1b]0;Owned\x07\r\nSecond line \xc2\x9b"
                                "2J";
    const std::string tagged = dir.write("tagged.wav", TaggedWav(hostile));
    const std::string named = dir.write("new\nline\x1b.wav", TaggedWav(""));
    for (const char* form : {"", "--mask '[title]|[filename]'", "--mask '[title] [filename]' --labels"}) {
        SCOPED_TRACE(form);
        const Result r = RunTool(dir, std::string(form) + " --no-fallback '" + tagged + "' '" + named + "'");
        EXPECT_EQ(r.status, 0) << Err(dir);
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\nSecond"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\\x1B[31mRed\\x1B]0;Owned\\x07\\r\\nSecond line \\xC2\\x9B2J"), std::string::npos) << r.out;
    }
    const Result r = RunTool(dir, "--no-fallback '" + tagged + "' '" + named + "'");
    EXPECT_NE(r.out.find("new\\nline\\x1B.wav"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << "one line per file";
    RunTool(dir, "--no-fallback '" + dir.path() + "/gone\nname\x1b.mp3'");
    EXPECT_NE(Err(dir).find("gone\\nname\\x1B.mp3: No such file"), std::string::npos) << Err(dir);
}

// A script can take "file" back as the path, learn the real size of big files and why a file failed.
TEST(InfoTool, JsonServesScripts) {
    TempDir dir;
    const std::string latin1 = dir.write("caf\xe9.wav", TaggedWav("x"));
    Result r = RunTool(dir, "--json --no-fallback '" + latin1 + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("caf\\udce9.wav\""), std::string::npos) << r.out;

    // 3 GB (sparse): the record keeps the low 32 bits, JSON the whole size.
    const std::string big = dir.write("big.wav", TaggedWav("big"));
    ASSERT_EQ(::truncate(big.c_str(), 3000000000LL), 0);
    r = RunTool(dir, "--json --no-fallback '" + big + "'");
    EXPECT_NE(r.out.find("\"size\":3000000000,"), std::string::npos) << r.out;

    // A header whose sample rate does not fit a signed 32-bit number is held at the top.
    Bytes hostile = TaggedWav("x");
    for (int k = 0; k < 4; ++k)
        hostile[24 + k] = k == 3 ? 0xF0 : 0;
    r = RunTool(dir, "--json --no-fallback '" + dir.write("rate.wav", hostile) + "'");
    EXPECT_NE(r.out.find("\"sample_rate\":2147483647,"), std::string::npos) << r.out;

    r = RunTool(dir, "--json --no-fallback '" + dir.path() + "' '" + dir.path() + "/none.mp3'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    EXPECT_NE(r.out.find("\"ok\":false,\"error\":\"is a folder (use -r to walk it)\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"error\":\"No such file or directory\""), std::string::npos) << r.out;
}

// A file the user may not read says so, once per file (root reads everything: the tool then
// runs as nobody).
TEST(InfoTool, UnreadableFilesSayPermissionDenied) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    std::vector<std::string> files;
    for (const char* name : {"locked.wav", "locked.ac3", "locked.mp3", "locked.avi"}) {
        files.push_back(dir.write(name, Bytes(4000, 0)));
        ASSERT_EQ(::chmod(files.back().c_str(), 0), 0);
    }
    std::string args = "--no-fallback";
    for (const std::string& f : files)
        args += " '" + f + "'";
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const Result r = RunTool(dir, args, as);
    EXPECT_EQ(r.status, 1);
    const std::string err = Err(dir);
    for (const std::string& f : files) {
        EXPECT_NE(err.find("quorvista-info: " + f + ": Permission denied\n"), std::string::npos) << err;
        EXPECT_EQ(err.find(f + ": " + f), std::string::npos) << err;
    }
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
    // Not even loaded: the program links neither GStreamer nor Qt (they come with the module).
    FILE* p = ::popen(("ldd '" + std::string(QV_INFO_TOOL) + "'").c_str(), "r");
    std::string libs;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        libs.append(buf.data(), n);
    ::pclose(p);
    EXPECT_EQ(libs.find("libgst"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("libQt5"), std::string::npos) << libs;

    // The fall-back run ends without a leak report (the sanitizer build fails a run that leaks).
    const Result r = RunTool(dir, "'" + other + "'", env);
    EXPECT_EQ(r.status, 1) << Err(dir);
    EXPECT_EQ(Err(dir).find("LeakSanitizer"), std::string::npos) << Err(dir);
    EXPECT_TRUE(std::filesystem::exists(registry));
}

// ASF files have no reader of ours: the fall-back describes them (the ugly plug-in set's demuxer).
TEST(InfoTool, FallBackDescribesAsfFiles) {
    TempDir dir;
    const std::string asf = dir.path() + "/clip.asf";
    std::filesystem::copy_file(Fixture("ffmpeg-wmav2.wma"), asf);
    const Result r = RunTool(dir, "--json '" + asf + "'");
    EXPECT_EQ(r.status, 0) << Err(dir);
    EXPECT_NE(r.out.find("\"ok\":true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"kind\":1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"sample_rate\":44100"), std::string::npos) << r.out;
    EXPECT_EQ(Err(dir).find("LeakSanitizer"), std::string::npos) << Err(dir);
}
