// Crash safety of the INFO tag writer: the writer process is killed at each step of a write, and
// the next read (or write) of the file must give back the original, byte for byte.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AVITagTestCheck.h"
#include "AVITagTestSupport.h"
#include "mediainfo/AVIInfo.h"
#include "mediainfo/AVITag.h"

namespace qv::test {
namespace {

AviTagWriteStep g_dieAt = AviTagWriteStep::Count;

void DieAt(AviTagWriteStep step) {
    if (step == g_dieAt) ::_exit(0); // as abrupt as a kill: no clean-up of any kind
}

// Runs the write in a child process that ends at `step`; true when it ended there.
bool WriteAndDie(const std::string& path, const TINFO_tags& tags, AviTagWriteStep step) {
    pid_t pid = ::fork();
    if (pid == 0) {
        g_dieAt = step;
        SetAviTagWriteHook(DieAt);
        WriteAviInfoTags(path, tags);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

struct CrashFixture {
    const char* name;
    Bytes file;
    TINFO_tags tags; // what the interrupted write was to store
};

// The two ways a file's tags are read: the tag editor's reader and the information reader.
struct Reader {
    const char* name;
    std::string (*title)(const std::string& path); // "!" when the read failed
};
const Reader kReaders[] = {
    {"tag reader",
     [](const std::string& path) {
         TINFO_tags t;
         return ReadAviInfoTags(path, t) == itOk ? t.items[0] : std::string("!");
     }},
    {"information reader",
     [](const std::string& path) {
         TMediaInfoRec rec;
         return ReadAviInfo(path, rec, false) ? rec.Title : std::string("!");
     }},
};

std::string Temporary(const std::string& path) {
    return AviTagJournalPath(path) + ".new";
}

TEST(AVITagCrash, AKilledWriteIsUndoneByTheNextRead) {
    const CrashFixture fixtures[] = {
        {"new list in front of the movie list",
         MakeAvi({.beforeMovi = {List("INFO", {Chunk("INAM", "Original")}), Chunk("JUNK", Filled(500, 0))}}),
         Tags({{"INAM", "Changed"}, {"IART", "Someone"}})},
        {"new list behind the index, file grows",
         MakeAvi({.beforeMovi = {List("INFO", {Chunk("INAM", "Original")})},
                  .afterIndex = {Chunk("tail", "end")}}),
         Tags({{"ICMT", std::string(700, 'c')}})},
        {"list removed, file shrinks",
         MakeAvi({.afterIndex = {List("INFO", {Chunk("ICMT", std::string(900, 'o'))})}}), TINFO_tags{}},
    };
    const std::string dir = TempDir();
    for (const Reader& reader : kReaders)
        for (const CrashFixture& f : fixtures) {
            for (int s = 1; s < static_cast<int>(AviTagWriteStep::Count); ++s) {
                const auto step = static_cast<AviTagWriteStep>(s);
                SCOPED_TRACE(std::string(reader.name) + ", " + f.name + ", killed at step " + std::to_string(s));
                const std::string path = dir + "/c.avi";
                WriteFile(path, f.file);
                TINFO_tags original;
                ASSERT_EQ(ReadAviInfoTags(path, original), itOk);
                ASSERT_TRUE(WriteAndDie(path, f.tags, step)) << "the writer did not reach this step";
                EXPECT_EQ(Exists(AviTagJournalPath(path)), step >= AviTagWriteStep::JournalInPlace);
                EXPECT_EQ(Exists(Temporary(path)), step == AviTagWriteStep::JournalSaved);

                EXPECT_EQ(reader.title(path), original.items[0]);
                EXPECT_EQ(ReadFile(path), f.file);
                EXPECT_FALSE(Exists(AviTagJournalPath(path)));
                EXPECT_FALSE(Exists(Temporary(path))) << "a journal left under its temporary name";
            }
        }
}

// Without the right to write the file, a read cannot undo the interrupted write: it reads the file
// as it was before it, from the journal, and leaves the journal for a reader that can.
TEST(AVITagCrash, AReaderThatCannotWriteReadsTheStateBeforeTheWrite) {
    const std::string dir = TempDir();
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    const std::string path = dir + "/ro.avi";
    const Bytes file = MakeAvi({.beforeMovi = {List("INFO", {Chunk("INAM", "Original")}), Chunk("JUNK", Filled(300, 0))},
                                .afterIndex = {Chunk("tail", "end")}});
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        WriteFile(path, file);
        ASSERT_TRUE(WriteAndDie(path, Tags({{"INAM", "Half written"}, {"ICMT", std::string(900, 'c')}}),
                                AviTagWriteStep::TailWritten));
        ASSERT_NE(ReadFile(path), file);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            // root may write any file: the reader runs as nobody then.
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                                     ::setresuid(65534, 65534, 65534) != 0))
                ::_exit(3);
            ::_exit(reader.title(path) == "Original" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_TRUE(Exists(AviTagJournalPath(path)));
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        EXPECT_EQ(reader.title(path), "Original");
        EXPECT_EQ(ReadFile(path), file);
    }
}

// The journal's name is longer than the file's: names up to the system's limit still get one.
TEST(AVITagCrash, FilesWithTheLongestNamesAreTaggedAndRecovered) {
    const std::string dir = TempDir();
    const Bytes file = MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(200, 0))}});
    for (std::size_t length : {236u, 237u, 241u, 255u}) {
        SCOPED_TRACE(length);
        const std::string path = dir + "/" + std::string(length - 4, 'n') + ".avi";
        WriteFile(path, file);
        EXPECT_EQ(WriteAviInfoTags(path, Tags({{"INAM", "Long"}})), itOk);
        ASSERT_TRUE(WriteAndDie(path, Tags({{"INAM", "Killed"}}), AviTagWriteStep::HeadHalfWritten));
        EXPECT_TRUE(Exists(AviTagJournalPath(path)));
        TINFO_tags back;
        EXPECT_EQ(ReadAviInfoTags(path, back), itOk);
        EXPECT_EQ(back.items[0], "Long");
        EXPECT_FALSE(Exists(AviTagJournalPath(path)));
        ::unlink(path.c_str());
    }
    // Two long names that share their head have journals of their own.
    const std::string a = dir + "/" + std::string(250, 'h') + "a", b = dir + "/" + std::string(250, 'h') + "b";
    EXPECT_NE(AviTagJournalPath(a), AviTagJournalPath(b));
    EXPECT_EQ(AviTagJournalPath(dir + "/clip.avi"), dir + "/.clip.avi.qvtag-journal");
}

TEST(AVITagCrash, AWriteAfterAKilledWriteRestoresFirstAndThenWrites) {
    const std::string dir = TempDir();
    const std::string path = dir + "/w.avi", orig = dir + "/orig.avi";
    const Bytes file =
        MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(64, 0))}, .afterIndex = {Chunk("tail", "x")}});
    WriteFile(orig, file);
    WriteFile(path, file);
    ASSERT_TRUE(WriteAndDie(path, Tags({{"ICMT", std::string(400, 'c')}}), AviTagWriteStep::TailWritten));
    const AviShape after = WriteAndCheck(path, orig, Tags({{"INAM", "After"}}));
    EXPECT_EQ(after.topLevel,
              (std::vector<std::string>{"LIST:hdrl", "LIST:INFO", "JUNK", "LIST:movi", "idx1", "tail"}));
}

TEST(AVITagCrash, DamagedOrStaleJournals) {
    const std::string dir = TempDir();
    const std::string path = dir + "/j.avi";
    const Bytes file = MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(64, 0))}});
    WriteFile(path, file);

    // A journal that is not whole is not applied: the file stays as it is and the error says so.
    WriteFile(AviTagJournalPath(path), Bytes(100, 'j'));
    TINFO_tags tags;
    EXPECT_EQ(ReadAviInfoTags(path, tags), itJournalFailed);
    EXPECT_EQ(WriteAviInfoTags(path, Tags({{"INAM", "x"}})), itJournalFailed);
    EXPECT_EQ(ReadFile(path), file);
    ::unlink(AviTagJournalPath(path).c_str());

    // The journal of a write into a file that has since been replaced belongs to no file now.
    ASSERT_TRUE(WriteAndDie(path, Tags({{"INAM", "x"}}), AviTagWriteStep::HeadHalfWritten));
    const Bytes other = MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(32, 0))}, .frames = 5});
    WriteFile(dir + "/new.avi", other);
    ASSERT_EQ(::rename((dir + "/new.avi").c_str(), path.c_str()), 0);
    EXPECT_EQ(ReadAviInfoTags(path, tags), itOk);
    EXPECT_EQ(ReadFile(path), other);
    EXPECT_FALSE(Exists(AviTagJournalPath(path)));
}

} // namespace
} // namespace qv::test
