// quorvista-info: what is in media files, for users and scripts, over the player's own
// information readers. The media framework is loaded only when a file needs the fall-back.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/DiscovererDetector.h"
#include "core/MediaKinds.h"
#include "mediainfo/MediaInfoString.h"
#include "mediainfo/VX_MediaInfo.h"
#include "platform/FileSys.h"
#include "playlist/FindMediaFiles.h"
#include "tools/AviTagCommand.h"
#include "tools/InfoJson.h"
#include "tools/InfoToolArgs.h"

namespace qv {
namespace {

void Fail(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "quorvista-info: %s: %s\n", what.c_str(), why.c_str());
}

int Run(const InfoToolOptions& o) {
    if (!o.noFallback) InstallDiscovererDetector();
    bool anyFailed = false;
    std::vector<std::string> files;
    for (const std::string& f : o.files) {
        if (DirExists(f)) {
            bool cancelled = false;
            if (!o.recursive)
                Fail(f, "is a folder (use -r to walk it)"), anyFailed = true;
            else if (!SearchMediaFiles(files, f, true, cancelled, ""))
                Fail(f, "cannot be searched"), anyFailed = true;
        } else {
            files.push_back(f);
        }
    }
    if (o.output == InfoOutput::Raw && files.size() != 1) {
        Fail("--raw", "needs exactly one file");
        return 2;
    }

    for (const std::string& f : files) {
        TMediaInfoRec rec;
        bool ok = false;
        std::string why;
        struct stat st;
        if (::stat(f.c_str(), &st) != 0) {
            why = std::strerror(errno);
        } else {
            try {
                ok = CollectMediaInfo(rec, f, o.fast);
                if (!ok) why = "no media information found";
            } catch (const MediaFileError& e) {
                why = e.what();
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (!ok) {
            Fail(f, why);
            anyFailed = true;
        }
        switch (o.output) {
        case InfoOutput::Json: {
            const std::string line = MediaInfoJson(f, ok, rec) + "\n";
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
                std::string text = ExpandInfoMask(
                    o.mask.empty() ? kDefaultInfoMask : std::string_view(o.mask), rec, !o.labels);
                std::replace(text.begin(), text.end(), '\r', '\n'); // the mask's line break
                std::printf("%s\n", text.c_str());
            }
            break;
        case InfoOutput::Summary:
            if (ok) std::printf("%s\n", InfoSummaryText(rec).c_str());
            break;
        }
    }
    std::fflush(stdout);
    return anyFailed ? 1 : 0;
}

} // namespace
} // namespace qv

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
