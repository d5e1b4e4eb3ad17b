#include "launcher/LauncherMediaKind.h"

#include <array>

#include "platform/TextCodec.h"

namespace qv {
namespace {
template <std::size_t N> bool OneOf(const std::array<std::string_view, N>& list, std::string_view v) {
    for (std::string_view x : list)
        if (x == v) return true;
    return false;
}
constexpr std::array<std::string_view, 5> kVideo = {"AVI", "WMV", "MPG", "MPEG", "DAT"};
constexpr std::array<std::string_view, 7> kAudio = {"WAV", "WMA", "ASF", "OGG", "MP1", "MP2", "MP3"};
constexpr std::array<std::string_view, 2> kMidi = {"MID", "KAR"};
constexpr std::array<std::string_view, 5> kPlaylist = {"M3U", "PLS", "LAP", "MPL", "CRV"};
} // namespace

TMediaKind LauncherMediaKindOf(std::string_view path) {
    std::size_t dot = path.rfind('.');
    const std::string ext = dot == std::string_view::npos ? std::string() : AsciiUpper(path.substr(dot + 1));
    if (OneOf(kVideo, ext)) return mkVideo;
    if (OneOf(kAudio, ext)) return mkAudio;
    if (OneOf(kMidi, ext)) return mkMidi;
    if (OneOf(kPlaylist, ext)) return mkPlaylist;
    return mkOther;
}

} // namespace qv
