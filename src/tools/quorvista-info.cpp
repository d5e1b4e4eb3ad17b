// quorvista-info: what is in media files, for users and scripts, over the player's own
// information readers. The media framework is loaded only when a file needs the fall-back.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/MediaKinds.h"
#include "mediainfo/MediaInfoString.h"
#include "mediainfo/VX_MediaInfo.h"
#include "platform/FileHandle.h"
#include "platform/FileSys.h"
#include "playlist/FindMediaFiles.h"
#include "tools/AviTagCommand.h"
#include "tools/InfoJson.h"
#include "tools/InfoText.h"
#include "tools/InfoToolArgs.h"
#include "tools/LazyDetector.h"

namespace qv {
namespace {

void Fail(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "quorvista-info: %s: %s\n", EscapeForTerminal(what).c_str(), why.c_str());
}

struct Item {
    std::string file;
    std::uint64_t size = 0;
};

void Print(const InfoToolOptions& o, const Item& item, bool ok, const TMediaInfoRec& rec, const std::string& why) {
    switch (o.output) {
    case InfoOutput::Json: {
        const std::string line = MediaInfoJson(item.file, ok, rec, item.size, why) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        break;
    }
    case InfoOutput::Raw:
        if (ok) {
            const MediaInfoBytes bytes = PackMediaInfoRec(rec);
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        }
        break;
    case InfoOutput::Mask:
        if (ok) {
            std::string text = ExpandInfoMask(o.mask.empty() ? kDefaultInfoMask : std::string_view(o.mask),
                                              EscapedRecord(rec), !o.labels);
            std::replace(text.begin(), text.end(), '\r', '\n'); // the mask's line break
            std::printf("%s\n", text.c_str());
        }
        break;
    case InfoOutput::Summary:
        if (ok) std::printf("%s\n", InfoSummaryText(EscapedRecord(rec)).c_str());
        break;
    }
}

class Runner {
public:
    explicit Runner(const InfoToolOptions& o) : o_(o) {}
    bool anyFailed = false;

    // One name: a file is described; a folder given on the command line is walked with -r.
    void Take(const std::string& name, bool given) {
        // One open serves the look at what the name is and the readers.
        FileHandle fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        struct stat st;
        if (!fd || ::fstat(fd.get(), &st) != 0) return Failed({name}, std::strerror(errno));
        if (S_ISDIR(st.st_mode)) {
            fd.reset();
            if (!given) return;
            if (!o_.recursive) return Failed({name}, "is a folder (use -r to walk it)");
            std::vector<std::string> found;
            bool cancelled = false;
            if (!SearchMediaFiles(found, name, true, cancelled, "")) return Failed({name}, "cannot be searched");
            for (const std::string& f : found)
                Take(f, false);
            return;
        }
        if (!S_ISREG(st.st_mode)) return Failed({name}, "is not a regular file");
        const Item item{name, static_cast<std::uint64_t>(st.st_size)};
        TMediaInfoRec rec;
        std::string why;
        try {
            if (CollectMediaInfo(rec, name, o_.fast, std::move(fd), item.size)) return Print(o_, item, true, rec, {});
            why = "no media information found";
        } catch (const MediaFileError& e) {
            why = e.Reason();
        } catch (const std::exception& e) {
            why = e.what();
        }
        Failed(item, why);
    }

private:
    void Failed(const Item& item, const std::string& why) {
        Fail(item.file, why);
        anyFailed = true;
        Print(o_, item, false, TMediaInfoRec(), why);
    }

    const InfoToolOptions& o_;
};

int Run(const InfoToolOptions& o) {
    if (!o.noFallback) InstallLazyDetector();
    // Lines for thousands of files into a pipe or a file: few large writes.
    static char out[1 << 16];
    if (!::isatty(STDOUT_FILENO)) std::setvbuf(stdout, out, _IOFBF, sizeof out);
    if (o.output == InfoOutput::Raw) {
        struct stat st;
        if (o.files.size() != 1 || (::stat(o.files[0].c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
            Fail("--raw", "needs exactly one file");
            return 2;
        }
    }
    Runner runner(o);
    for (const std::string& f : o.files)
        runner.Take(f, true);
    std::fflush(stdout);
    return runner.anyFailed ? 1 : 0;
}

} // namespace
} // namespace qv

// Sanitizer builds: the one allocation of glib's start-up that is never freed (see LazyDetector.cpp)
// is not a leak of ours. Full stacks on allocation let the suppression see the frame it names.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:quorvista_info_start_glib\n";
}
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (qv::IsAviTagCommand(args)) return qv::RunAviTagCommand(args, std::cout, std::cerr);
    qv::InfoToolOptions options;
    std::string error;
    if (!qv::ParseInfoToolArgs(args, options, error)) {
        std::fprintf(stderr, "quorvista-info: %s\nTry 'quorvista-info --help'.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(qv::InfoToolUsage().c_str(), stdout);
        return 0;
    }
    return qv::Run(options);
}
