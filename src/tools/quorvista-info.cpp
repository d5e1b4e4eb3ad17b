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

// Why a file that no reader described could not be read, when that is the reason.
std::string WhyUnreadable(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

struct Item {
    std::string file;
    std::uint64_t size = 0;
    std::string error; // set: the argument is reported as failed without reading it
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

int Run(const InfoToolOptions& o) {
    if (!o.noFallback) InstallLazyDetector();
    bool anyFailed = false;
    std::vector<Item> items;
    for (const std::string& f : o.files) {
        struct stat st;
        if (::stat(f.c_str(), &st) != 0) {
            items.push_back({f, 0, std::strerror(errno)});
        } else if (S_ISDIR(st.st_mode)) {
            std::vector<std::string> found;
            bool cancelled = false;
            if (!o.recursive)
                items.push_back({f, 0, "is a folder (use -r to walk it)"});
            else if (!SearchMediaFiles(found, f, true, cancelled, ""))
                items.push_back({f, 0, "cannot be searched"});
            for (std::string& name : found) {
                struct stat fs;
                items.push_back({std::move(name), ::stat(name.c_str(), &fs) == 0 ? std::uint64_t(fs.st_size) : 0, {}});
            }
        } else if (!S_ISREG(st.st_mode)) {
            items.push_back({f, 0, "is not a regular file"});
        } else {
            items.push_back({f, static_cast<std::uint64_t>(st.st_size), {}});
        }
    }
    if (o.output == InfoOutput::Raw && items.size() != 1) {
        Fail("--raw", "needs exactly one file");
        return 2;
    }

    for (const Item& item : items) {
        TMediaInfoRec rec;
        bool ok = false;
        std::string why = item.error;
        if (why.empty()) {
            try {
                ok = CollectMediaInfo(rec, item.file, o.fast);
                if (!ok) {
                    why = WhyUnreadable(item.file);
                    if (why.empty()) why = "no media information found";
                }
            } catch (const MediaFileError& e) {
                why = e.Reason();
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (!ok) {
            Fail(item.file, why);
            anyFailed = true;
        }
        Print(o, item, ok, rec, why);
    }
    std::fflush(stdout);
    return anyFailed ? 1 : 0;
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
