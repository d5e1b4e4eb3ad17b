// quorvista-playlist: the player's playlist code on the command line.
//   list FILE                              the entries as path|title|length lines
//   convert IN OUT [--format F]            load IN, save OUT (format from OUT's extension unless given)
//   scan DIR [-r] -o OUT [--format F] [--no-info]
//                                          the media files under DIR (with subfolders when -r) into OUT
// F is one of m3u, pls, lap, mpl, crv. Errors go to standard error with a non-zero exit status, and
// nothing is written then.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/MediaKinds.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"
#include "playlist/FindMediaFiles.h"
#include "playlist/VXPlayList.h"

namespace {

using namespace qv;

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

struct Failure {
    std::string message;
};

int Usage() {
    std::fputs("usage: quorvista-playlist list FILE\n"
               "       quorvista-playlist convert IN OUT [--format m3u|pls|lap|mpl|crv]\n"
               "       quorvista-playlist scan DIR [-r] -o OUT [--format m3u|pls|lap|mpl|crv] [--no-info]\n"
               "Playlists: .m3u (.m3u8), .pls, .lap, .mpl, .crv. With --format, OUT gets that extension\n"
               "when its name does not hold it yet. --no-info adds files without reading their tags.\n",
               stderr);
    return kExitUsage;
}

int FormatByName(std::string_view name) {
    std::string ext(1, '.');
    ext += name;
    const int format = FormatIndexOf(ext);
    if (format == pfNone || AsciiIEquals(name, "m3u8"))
        throw Failure{"unknown format '" + std::string(name) + "' (m3u, pls, lap, mpl, crv)"};
    return format;
}

// The format OUT is written in: the one asked for, else its extension's.
int OutputFormat(const std::string& out, int asked) {
    if (asked != pfNone) return asked;
    const int format = FormatIndexOf(DotExt(out));
    if (format == pfNone)
        throw Failure{out + ": cannot tell the playlist format from the name; use --format"};
    return format;
}

void LoadPlaylist(TVXList& list, const std::string& file) {
    if (!FileExists(file)) throw Failure{file + ": no such file"};
    if (!IsPlaylistExt(file)) throw Failure{file + ": not a playlist file (.m3u, .pls, .lap, .mpl, .crv)"};
    list.LoadFromFile(file); // an empty result is a playlist without entries, not an error
}

int List(const std::string& file) {
    TVXList list;
    LoadPlaylist(list, file);
    std::string out;
    for (const std::string& entry : list.Items())
        out.append(entry).append("\n");
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitError;
}

int Convert(const std::string& in, const std::string& out, int asked) {
    const int format = OutputFormat(out, asked);
    TVXList list;
    LoadPlaylist(list, in);
    list.SaveAs(out, format);
    return 0;
}

int Scan(const std::string& dir, bool recursive, const std::string& out, int asked, bool withInfo) {
    const int format = OutputFormat(out, asked);
    if (!DirExists(dir)) throw Failure{dir + ": no such folder"};
    // The playlist may be saved anywhere, so its entries name the files from the root.
    std::string root = dir;
    if (root.front() != '/') {
        char* real = ::realpath(dir.c_str(), nullptr);
        if (real == nullptr) throw Failure{dir + ": cannot resolve the folder"};
        root = real;
        std::free(real);
    }
    std::vector<std::string> files;
    bool cancelled = false;
    if (!SearchMediaFiles(files, root, recursive, cancelled, "Find media files"))
        throw Failure{dir + ": the search failed"};
    TVXList list;
    if (!withInfo) {
        // Entries named after the file alone: folder - name, length 0.
        list.CollectInfo = [](TMediaInfoRec&, const std::string&) { return true; };
    }
    for (const std::string& file : files)
        list.AddFile(file, false, false);
    list.SaveAs(out, format);
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    std::vector<std::string> positional;
    std::string output;
    int format = pfNone;
    bool recursive = false, withInfo = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--format" || a == "-o") {
            if (i + 1 >= args.size()) return Usage();
            const std::string& value = args[++i];
            if (a == "-o")
                output = value;
            else
                format = FormatByName(value);
        } else if (a == "-r" && command == "scan") {
            recursive = true;
        } else if (a == "--no-info" && command == "scan") {
            withInfo = false;
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage();
        } else {
            positional.push_back(a);
        }
    }
    if (command == "list" && positional.size() == 1 && output.empty() && format == pfNone)
        return List(positional[0]);
    if (command == "convert" && positional.size() == 2 && output.empty())
        return Convert(positional[0], positional[1], format);
    if (command == "scan" && positional.size() == 1 && !output.empty())
        return Scan(positional[0], recursive, output, format, withInfo);
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const Failure& f) {
        std::fprintf(stderr, "quorvista-playlist: %s\n", f.message.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvista-playlist: %s\n", e.what());
    }
    return kExitError;
}
