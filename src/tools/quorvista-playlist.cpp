// quorvista-playlist: the player's playlist code on the command line.
//   list FILE [--json]                     the entries as path|title|length lines (or JSON)
//   convert IN OUT [--format F]            load IN, save OUT (format from OUT's extension unless given)
//   scan DIR [-r] -o OUT [--format F] [--no-info]
//                                          the media files under DIR (with subfolders when -r) into OUT
// F is one of m3u, m3u8, pls, lap, mpl, crv. --help (-h) prints the usage to standard output.
// Errors go to standard error with the reason and a non-zero exit status (2 for a wrong command
// line, 1 otherwise), and nothing is written then. What a command passed over is listed on
// standard error; a conversion keeps every entry, and no playlist that holds entries is ever
// replaced by an empty one.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSys.h"
#include "platform/TextCodec.h"
#include "playlist/FindMediaFiles.h"
#include "playlist/PlaylistEntry.h"
#include "playlist/VXPlayList.h"
#include "tools/JsonText.h"

namespace {

using namespace qv;

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: quorvista-playlist list FILE [--json]\n"
    "       quorvista-playlist convert IN OUT [--format FORMAT]\n"
    "       quorvista-playlist scan DIR [-r] -o OUT [--format FORMAT] [--no-info]\n"
    "       quorvista-playlist --help\n"
    "\n"
    "  list      print the entries the player reads from a playlist, one path|title|length line\n"
    "            each; entries whose files are missing are left out and named on standard error\n"
    "  convert   write playlist IN as OUT, every entry included (also those whose files are\n"
    "            missing, for example on a disk that is not mounted)\n"
    "  scan      write the media files under folder DIR as playlist OUT\n"
    "\n"
    "  --format FORMAT  m3u, m3u8, pls, lap, mpl or crv; OUT gets that extension when its name\n"
    "                   does not hold it yet (without --format, OUT's extension tells the format)\n"
    "  --json           list: one JSON object per entry: path, title, length; a path that is not\n"
    "                   UTF-8 also comes as path_base64, its exact bytes\n"
    "  -r               scan: walk the subfolders too\n"
    "  -o OUT           scan: the playlist to write\n"
    "  --no-info        scan: name the entries after the files without reading their tags\n"
    "  -h, --help       show this text\n"
    "\n"
    "Playlists: .m3u, .m3u8, .pls, .lap, .mpl, .crv. A playlist that holds entries is not replaced\n"
    "by an empty one. Exit status: 0 done, 1 failed (nothing written), 2 wrong command line.\n";

struct Failure {
    std::string message;
    int status = kExitError;
};

Failure UsageError(std::string message) {
    return Failure{std::move(message), kExitUsage};
}

struct OutputFormat {
    int format = pfNone;
    std::string_view ext; // the extension written when OUT's name lacks it
};

OutputFormat FormatByName(std::string_view name) {
    const std::string lower = AsciiLower(name);
    if (lower == "m3u8") return {pfM3U, ".M3U8"};
    for (int format = pfM3U; format <= pfCRV; ++format)
        if (AsciiLower(FormatExt(format).substr(1)) == lower) return {format, FormatExt(format)};
    throw UsageError("unknown format '" + std::string(name) + "' (m3u, m3u8, pls, lap, mpl, crv)");
}

// The format OUT is written in and the name it is written under.
std::pair<int, std::string> Output(const std::string& out, const OutputFormat& asked) {
    if (DirExists(out)) throw Failure{out + ": is a folder; give the playlist's file name"};
    if (asked.format == pfNone) {
        const int format = FormatIndexOf(DotExt(out));
        if (format == pfNone)
            throw Failure{out + ": cannot tell the playlist format from the name; use --format or one of "
                                ".m3u, .m3u8, .pls, .lap, .mpl, .crv"};
        return {format, out};
    }
    std::string name = out;
    if (AsciiUpper(NamePart(name)).find(asked.ext) == std::string::npos) name += std::string(asked.ext);
    return {asked.format, name};
}

void LoadPlaylist(TVXList& list, const std::string& file) {
    if (DirExists(file)) throw Failure{file + ": is a folder, not a playlist (scan walks folders)"};
    if (!FileExists(file)) throw Failure{file + ": no such file"};
    if (!IsPlaylistExt(file))
        throw Failure{file + ": not a playlist file (.m3u, .m3u8, .pls, .lap, .mpl, .crv)"};
    list.LoadFromFile(file); // an empty result is a playlist without entries, not an error
}

void ReportSkipped(const std::string& what, const std::vector<SkippedEntry>& skipped) {
    if (skipped.empty()) return;
    std::string text = "quorvista-playlist: " + what + ": skipped " + std::to_string(skipped.size()) +
                       (skipped.size() == 1 ? " entry:\n" : " entries:\n");
    for (const SkippedEntry& s : skipped)
        text += "  " + s.name + ": " + s.why + "\n";
    std::fputs(text.c_str(), stderr);
}

// Saves list as name, unless that would put an empty playlist where one with entries is.
void Save(TVXList& list, const std::string& name, int format) {
    if (list.Count() == 0 && FileExists(name)) {
        TVXList old;
        old.KeepMissing = true;
        int held = 0;
        try {
            old.LoadFromFile(name);
            held = old.Count();
        } catch (const std::exception&) {
            held = -1; // unreadable: it may hold anything
        }
        if (held > 0)
            throw Failure{name + ": not replaced: it holds " + std::to_string(held) +
                          (held == 1 ? " entry" : " entries") + " and the new playlist would be empty"};
        if (held < 0)
            throw Failure{name +
                          ": not replaced: it cannot be read to tell whether it holds entries, and the "
                          "new playlist would be empty"};
    }
    list.SaveAs(name, format);
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// One entry as a JSON object. A path that is not UTF-8 keeps its bytes as the information tool
// writes them (see JsonText.h) and also comes base64-encoded in path_base64, for tools that turn
// lone surrogates into replacement characters. Titles are texts to show: ISO-8859-1 when not UTF-8.
std::string JsonEntry(std::string_view entry) {
    const EntryParts p = SplitEntry(entry);
    std::string out = "{\"path\":";
    AppendJsonString(out, p.path);
    if (!IsValidUtf8(p.path)) out += ",\"path_base64\":\"" + Base64(p.path) + "\"";
    out += ",\"title\":";
    AppendJsonString(out, Utf8OrLatin1(p.title));
    out += ",\"length\":";
    AppendJsonString(out, Utf8OrLatin1(p.length));
    out += "}\n";
    return out;
}

int List(const std::string& file, bool json) {
    TVXList list;
    LoadPlaylist(list, file);
    ReportSkipped(file, list.Skipped);
    std::string out;
    for (const std::string& entry : list.Items())
        out += json ? JsonEntry(entry) : entry + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kExitError;
}

int Convert(const std::string& in, const std::string& out, const OutputFormat& asked) {
    const auto [format, name] = Output(out, asked);
    TVXList list;
    list.KeepMissing = true; // a conversion loses nothing
    LoadPlaylist(list, in);
    ReportSkipped(in, list.Skipped);
    Save(list, name, format);
    return 0;
}

int Scan(const std::string& dir, bool recursive, const std::string& out, const OutputFormat& asked,
         bool withInfo) {
    const auto [format, name] = Output(out, asked);
    if (!DirExists(dir))
        throw Failure{dir + (FileExists(dir) ? ": is a file, not a folder" : ": no such folder")};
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
    std::vector<SkippedEntry> skipped;
    for (const std::string& file : files)
        if (list.AddFile(file, false, false) < 0)
            skipped.push_back({file, "not a media file the player can read"});
    ReportSkipped(dir, skipped);
    Save(list, name, format);
    return 0;
}

int Run(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") break; // what follows is file names
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : kExitError;
        }
    }
    if (args.empty()) throw UsageError("no command given (list, convert, scan)");
    const std::string& command = args[0];
    if (command != "list" && command != "convert" && command != "scan")
        throw UsageError("unknown command '" + command + "' (list, convert, scan)");
    std::vector<std::string> positional;
    std::string output;
    OutputFormat format;
    bool recursive = false, withInfo = true, json = false, optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            positional.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if ((a == "--format" || a == "-o") && command != "list") {
            if (i + 1 >= args.size())
                throw UsageError(a + (a == "-o" ? " needs the playlist file to write" : " needs a format"));
            const std::string& value = args[++i];
            if (a == "-o" && command == "scan")
                output = value;
            else if (a == "--format")
                format = FormatByName(value);
            else
                throw UsageError("-o belongs to scan; convert takes OUT as its second argument");
        } else if (a == "-r" && command == "scan") {
            recursive = true;
        } else if (a == "--no-info" && command == "scan") {
            withInfo = false;
        } else if (a == "--json" && command == "list") {
            json = true;
        } else {
            throw UsageError("unknown option '" + a + "' for " + command);
        }
    }
    if (command == "list") {
        if (positional.size() != 1) throw UsageError("list takes one playlist file");
        return List(positional[0], json);
    }
    if (command == "convert") {
        if (positional.size() != 2)
            throw UsageError("convert takes two files: the playlist IN and the playlist OUT");
        return Convert(positional[0], positional[1], format);
    }
    if (positional.size() != 1) throw UsageError("scan takes one folder");
    if (output.empty()) throw UsageError("scan needs -o OUT, the playlist to write");
    return Scan(positional[0], recursive, output, format, withInfo);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const Failure& f) {
        std::fprintf(stderr, "quorvista-playlist: %s\n", f.message.c_str());
        if (f.status == kExitUsage) std::fputs("Try 'quorvista-playlist --help'.\n", stderr);
        return f.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvista-playlist: %s\n", e.what());
    }
    return kExitError;
}
