// quorvista-playlist run as users and scripts run it: its output, the files it writes, and that a
// failing command says so and writes nothing.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "TestSupport.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

// Exit status (-1 if the pipe could not be opened or the tool did not exit normally), standard
// output and standard error of one run.
struct ToolRun {
    int status;
    std::string out, err;
};

// Runs the tool in folder cwd with the given arguments (single-quoted for the shell).
ToolRun Tool(const std::string& cwd, const std::vector<std::string>& args) {
    // Standard error goes to a file in cwd, read and removed after the run, since popen captures
    // only standard output.
    const std::string errFile = cwd + "/.stderr";
    // QV_PLAYLIST_TOOL must be a string literal, as it is joined to the neighbouring literals at
    // compile time; single quotes keep spaces and | in arguments from the shell.
    std::string cmd = "cd '" + cwd + "' && '" QV_PLAYLIST_TOOL "'";
    for (const std::string& a : args)
        cmd += " '" + a + "'";
    cmd += " 2>'" + errFile + "'";
    ToolRun run{-1, {}, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        run.out.append(buf, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = test::Slurp(errFile);
    ::unlink(errFile.c_str());
    return run;
}

// Decodes base64 by collecting 6 bits per digit and emitting a byte whenever 8 or more are
// pending; the first character outside the alphabet, such as = padding, ends it. For QQ==, Q is
// 16: after two digits bits is 1040 with 12 pending, so (1040 >> 4) & 0xFF = 65, the letter A, is
// emitted and 4 bits remain.
std::string FromBase64(std::string_view text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t v = digits.find(c);
        if (v == std::string::npos) break;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The text of "key":"..." in a JSON line (no escapes expected in the tests' values).
std::string JsonText(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("\"" + key + "\":\"");
    if (at == std::string::npos) return "<missing>";
    // The prefix is two quotes round the key, a colon and a quote, so key.size() + 4 characters (8
    // for path); without a closing quote substr takes the rest of the line.
    const std::size_t from = at + key.size() + 4;
    return line.substr(from, line.find('"', from) - from);
}

// The canonical WAV header of a 3-second file of 8 kHz mono 8-bit PCM.
std::string ToneWav() {
    std::string wav("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data"
                    "\xc0\x5d\0\0",
                    44);
    // 24000 samples of 0x80, the midpoint of unsigned 8-bit PCM: 3 s at 8000 samples per second.
    wav.resize(44 + 24000, '\x80');
    return wav;
}

class PlaylistToolTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(PlaylistToolTest, ListPrintsTheEntriesAsTheModelHoldsThem) {
    const std::string a = dir.write("m/a.mp3");
    // The relative a.mp3 comes out as the absolute path dir.write returned, so it is resolved
    // against the playlist's folder m, not the working folder; gone.mp3 does not exist and is not
    // printed.
    dir.write("m/list.m3u",
              "#EXTM3U\r\n#EXTINF:215,Artist - Song\r\na.mp3\r\n#EXTINF:3,gone\r\ngone.mp3\r\n");
    dir.write("m/own.crv", "/x/kept.mp3|Kept|none\r\n");
    ToolRun m3u = Tool(dir.path(), {"list", "m/list.m3u"});
    EXPECT_EQ(m3u.status, 0);
    // Output lines are path|title|length ending in \n, though the input used CRLF.
    EXPECT_EQ(m3u.out, a + "|Artist - Song|215\n");
    ToolRun crv = Tool(dir.path(), {"list", dir.file("m/own.crv")});
    EXPECT_EQ(crv.status, 0);
    // The crv entry is printed as written, length none included, though the test never creates
    // /x/kept.mp3.
    EXPECT_EQ(crv.out, "/x/kept.mp3|Kept|none\n");
}

TEST_F(PlaylistToolTest, ConvertTakesTheFormatFromTheNameOrTheOption) {
    const std::string a = dir.write("a.mp3");
    dir.write("in.crv", a + "|Song|7\r\n");
    // The .pls name selects the format; PLS numbers each key from 1 and ends with the count and
    // Version=2.
    EXPECT_EQ(Tool(dir.path(), {"convert", "in.crv", "out.pls"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("out.pls")),
              "[playlist]\r\nFile1=" + a +
                  "\r\nTitle1=Song\r\nLength1=7\r\nNumberOfEntries=1\r\nVersion=2\r\n");
    EXPECT_EQ(Tool(dir.path(), {"convert", "in.crv", "out", "--format", "m3u"}).status, 0);
    // With --format and no extension, the name gets the format's extension in capitals: out
    // becomes out.M3U.
    EXPECT_EQ(test::Slurp(dir.file("out.M3U")), "#EXTM3U\r\n#EXTINF:7,Song\r\n" + a + "\r\n");
    EXPECT_EQ(Tool(dir.path(), {"list", "out.pls"}).out, a + "|Song|7\n");
}

TEST_F(PlaylistToolTest, ScanAddsTheMediaFilesUnderAFolder) {
    dir.write("music/Band/b.mp3");
    dir.write("music/a.ogg");
    dir.write("music/notes.txt");
    // A zero-byte .wav is left out of the scan, like notes.txt.
    dir.write("music/empty.wav", "");
    EXPECT_EQ(Tool(dir.path(), {"scan", "music", "-r", "-o", "all.crv", "--no-info"}).status, 0);
    // With --no-info every length is 0 and the title is the parent folder, a dash and the name
    // without extension, such as Band - b; a.ogg at the top comes before the file in Band.
    EXPECT_EQ(test::Slurp(dir.file("all.crv")), dir.file("music/a.ogg") + "|music - a|0\r\n" +
                                                    dir.file("music/Band/b.mp3") + "|Band - b|0\r\n");
    // Without -r only the top level is scanned, so b.mp3 in Band is missing.
    EXPECT_EQ(Tool(dir.path(), {"scan", dir.file("music"), "-o", "top.m3u", "--no-info"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("top.m3u")),
              "#EXTM3U\r\n#EXTINF:0,music - a\r\n" + dir.file("music/a.ogg") + "\r\n");
}

// Without --no-info each file's information gives its entry.
TEST_F(PlaylistToolTest, ScanReadsTheFilesInformation) {
    const std::string file = dir.write("music/Band/tone.wav", ToneWav());
    EXPECT_EQ(Tool(dir.path(), {"scan", "music", "-r", "-o", "all.crv"}).status, 0);
    // Without --no-info the length 3 comes from the tone's own header.
    EXPECT_EQ(test::Slurp(dir.file("all.crv")), file + "|Band - tone|3\r\n");
}

TEST_F(PlaylistToolTest, HelpGoesToStandardOutputWithStatusZero) {
    // Help wins wherever it appears, even after an unknown command like play or after a command's
    // arguments: status 0, usage on standard output, nothing on standard error.
    for (std::vector<std::string> args : {std::vector<std::string>{"--help"},
                                          {"-h"},
                                          {"list", "-h"},
                                          {"scan", "x", "--help"},
                                          {"play", "--help"}}) {
        ToolRun run = Tool(dir.path(), args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_EQ(run.out.rfind("usage: quorvista-playlist", 0), 0u) << args[0];
        EXPECT_NE(run.out.find("m3u8"), std::string::npos);
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
}

TEST_F(PlaylistToolTest, FailuresSayWhyExitNonZeroAndWriteNothing) {
    const std::string a = dir.write("a.mp3");
    dir.write("in.m3u", a + "\n");
    dir.write("notes.txt", a + "\n");
    dir.dir("music");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string why;
        std::string mustNotExist;
    } cases[] = {
        {{}, 2, "no command given", ""},
        {{"play", "in.m3u"}, 2, "unknown command 'play'", ""},
        {{"list"}, 2, "list takes one playlist file", ""},
        {{"list", "in.m3u", "-r"}, 2, "unknown option '-r' for list", ""},
        {{"list", "missing.m3u"}, 1, "missing.m3u: no such file", ""},
        {{"list", "notes.txt"}, 1, "notes.txt: not a playlist file", ""},
        {{"list", "music"}, 1, "music: is a folder", ""},
        {{"convert", "in.m3u"}, 2, "convert takes two files", ""},
        {{"convert", "missing.m3u", "out.crv"}, 1, "no such file", "out.crv"},
        {{"convert", "notes.txt", "out.crv"}, 1, "not a playlist file", "out.crv"},
        {{"convert", "in.m3u", "out.txt"}, 1, "cannot tell the playlist format", "out.txt"},
        {{"convert", "in.m3u", "out.crv", "--format", "wav"}, 2, "unknown format 'wav'", "out.crv"},
        {{"convert", "in.m3u", "out.crv", "--format"}, 2, "--format needs a format", "out.crv"},
        {{"convert", "in.m3u", "nowhere/out.crv"}, 1, "No such file or directory", "nowhere/out.crv"},
        {{"convert", "in.m3u", "music"}, 1, "music: is a folder", ""},
        {{"scan", "missing", "-o", "s.crv"}, 1, "missing: no such folder", "s.crv"},
        {{"scan", "notes.txt", "-o", "s.crv"}, 1, "notes.txt: is a file", "s.crv"},
        {{"scan", "music", "-o", "s.doc"}, 1, "cannot tell the playlist format", "s.doc"},
        {{"scan", "music", "-o", "nowhere/s.pls"}, 1, "No such file or directory", "nowhere/s.pls"},
        {{"scan", "music"}, 2, "scan needs -o OUT", ""},
        {{"scan", "music", "-o"}, 2, "-o needs the playlist file to write", ""},
    };
    // Status 2 marks a misused command line and 1 a failure on a file; only the former's message
    // points to --help, and no case may print to standard output.
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        ToolRun run = Tool(dir.path(), c.args);
        EXPECT_EQ(run.status, c.status) << line;
        EXPECT_TRUE(run.out.empty()) << line;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << line << "\n" << run.err;
        EXPECT_EQ(run.err.find("--help") != std::string::npos, c.status == 2) << line << "\n" << run.err;
        if (!c.mustNotExist.empty()) {
            // The failing command must not leave a partial or empty output file behind.
            EXPECT_FALSE(FileExists(dir.file(c.mustNotExist))) << line;
        }
    }
}

// A playlist of files on a disk that is not mounted: listing names what the player leaves out,
// converting (even over the source) keeps every entry.
TEST_F(PlaylistToolTest, ConvertKeepsEveryEntryAndListSaysWhatItLeftOut) {
    std::string m3u = "#EXTM3U\r\n";
    // 25 entries under /media/usb, which the test never creates, with lengths 101 to 125.
    for (int i = 1; i <= 25; ++i)
        m3u += "#EXTINF:" + std::to_string(100 + i) + ",Song " + std::to_string(i) + "\r\n/media/usb/" +
               std::to_string(i) + ".mp3\r\n";
    const std::string source = dir.write("list.m3u", m3u);

    ToolRun list = Tool(dir.path(), {"list", "list.m3u"});
    EXPECT_EQ(list.status, 0);
    // Every entry is skipped, so nothing is printed, yet the status stays 0; standard error gives
    // the count and each path with its reason.
    EXPECT_TRUE(list.out.empty());
    EXPECT_NE(list.err.find("list.m3u: skipped 25 entries"), std::string::npos) << list.err;
    EXPECT_NE(list.err.find("  /media/usb/7.mp3: file not found\n"), std::string::npos) << list.err;

    ToolRun over = Tool(dir.path(), {"convert", "list.m3u", "list.m3u"});
    EXPECT_EQ(over.status, 0) << over.err;
    // Converting a file onto itself must leave it byte for byte as it was, unresolvable entries
    // included.
    EXPECT_EQ(test::Slurp(source), m3u);
    ASSERT_EQ(Tool(dir.path(), {"convert", "list.m3u", "list.crv"}).status, 0);
    const std::string crv = test::Slurp(dir.file("list.crv"));
    EXPECT_EQ(std::count(crv.begin(), crv.end(), '\n'), 25);
    EXPECT_EQ(crv.substr(0, crv.find('\r')), "/media/usb/1.mp3|Song 1|101");
}

TEST_F(PlaylistToolTest, APlaylistWithEntriesIsNeverReplacedByAnEmptyOne) {
    dir.dir("empty");
    const std::string full = dir.write("full.m3u", "#EXTM3U\r\n#EXTINF:1,Gone\r\n/media/usb/1.mp3\r\n");
    // Scanning an empty folder over a playlist that holds entries is refused with status 1, and
    // the message names the count it would lose.
    ToolRun run = Tool(dir.path(), {"scan", "empty", "-o", "full.m3u"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("full.m3u: not replaced: it holds 1 entry"), std::string::npos) << run.err;
    EXPECT_EQ(test::Slurp(full), "#EXTM3U\r\n#EXTINF:1,Gone\r\n/media/usb/1.mp3\r\n");
    // A new playlist, or one that was empty already, may be empty.
    EXPECT_EQ(Tool(dir.path(), {"scan", "empty", "-o", "new.m3u"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("new.m3u")), "#EXTM3U\r\n");
    // The now header-only new.m3u may be replaced by another empty scan.
    EXPECT_EQ(Tool(dir.path(), {"scan", "empty", "-o", "new.m3u"}).status, 0);
}

TEST_F(PlaylistToolTest, ScanSaysWhichFilesItCouldNotRead) {
    dir.write("music/broken.wav", "not a wave file at all");
    dir.write("music/tone.wav", ToneWav());
    ToolRun run = Tool(dir.path(), {"scan", "music", "-o", "s.crv", "--no-info"});
    EXPECT_EQ(run.status, 0);
    // With --no-info, broken.wav is taken like any file; reading the headers then leaves it out
    // and names it, while the status stays 0.
    EXPECT_TRUE(run.err.empty()) << run.err; // without reading, every file is taken
    run = Tool(dir.path(), {"scan", "music", "-o", "t.crv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("skipped 1 entry:\n  " + dir.file("music/broken.wav") + ": "), std::string::npos)
        << run.err;
}

TEST_F(PlaylistToolTest, FormatM3u8) {
    const std::string a = dir.write("a.mp3");
    dir.write("in.crv", a + "|Song|7\r\n");
    EXPECT_EQ(Tool(dir.path(), {"convert", "in.crv", "out", "--format", "m3u8"}).status, 0);
    EXPECT_EQ(test::Slurp(dir.file("out.M3U8")), "#EXTM3U\r\n#EXTINF:7,Song\r\n" + a + "\r\n");
    // The format name is accepted in capitals, and a name already ending in .m3u8 is used as it
    // stands.
    EXPECT_EQ(Tool(dir.path(), {"convert", "in.crv", "mine.m3u8", "--format", "M3U8"}).status, 0);
    EXPECT_TRUE(FileExists(dir.file("mine.m3u8")));
}

// A Linux file name is bytes; JSON is Unicode text. The JSON form gives the exact bytes too, so
// a script can open the file.
TEST_F(PlaylistToolTest, JsonKeepsANameThatIsNotUtf8Reopenable) {
    const std::string latin1 = dir.write("caf\xE9 | bar.mp3");
    const std::string utf8 = dir.write("caf\xC3\xA9.mp3");
    // The Latin-1 name also contains a | with spaces round it, yet the test expects the path read
    // back whole; the second entry's title holds a tab and its length is none.
    dir.write("l.crv", latin1 + "|Caf\xE9|5\r\n" + utf8 + "|Tab\there|none\r\n");
    ToolRun run = Tool(dir.path(), {"list", "l.crv", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string first = run.out.substr(0, run.out.find('\n'));
    const std::string second = run.out.substr(first.size() + 1);
    // Each byte outside UTF-8 as the information tool writes it (Python's surrogateescape).
    EXPECT_EQ(JsonText(first, "path"), dir.file("caf\\udce9 | bar.mp3"));
    const std::string exact = FromBase64(JsonText(first, "path_base64"));
    EXPECT_EQ(exact, latin1);
    EXPECT_TRUE(FileExists(exact));
    // The title byte 0xE9 comes out as the UTF-8 pair C3 A9, while the path kept an escape.
    EXPECT_EQ(JsonText(first, "title"), "Caf\xC3\xA9");
    EXPECT_EQ(JsonText(first, "length"), "5");
    EXPECT_EQ(JsonText(second, "path"), utf8);
    EXPECT_EQ(second.find("path_base64"), std::string::npos); // only when needed
    EXPECT_NE(second.find("\"title\":\"Tab\\there\""), std::string::npos) << second;
}

} // namespace
} // namespace qv
