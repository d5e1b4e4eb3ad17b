// The playlist readers on arbitrary bytes, in every format: loading, the entry fields, sorting
// and writing the entries out again never crash, whatever the lines hold.
//
// The list loads by file name and takes its format from the extension, so the input goes into
// one file on a memory file system that five hard links name, one per format: one write a run
// serves all five. The folder also holds two empty media files, so that relative names in a
// playlist ("a.mp3") find a file.
#include <cstdint>
#include <string>
#include <unistd.h>

#include "FuzzInput.h"
#include "playlist/VXPlayList.h"

namespace {

const char* const kExts[] = {".m3u", ".pls", ".lap", ".mpl", ".crv"};

const std::string& ListBase() {
    static const std::string base = [] {
        const std::string dir = qvfuzz::ScratchDir();
        const std::string b = dir + "/list";
        qvfuzz::PutFile(b + kExts[0], nullptr, 0);
        for (const char* ext : kExts)
            if (ext != kExts[0] && ::link((b + kExts[0]).c_str(), (b + ext).c_str()) != 0) std::abort();
        qvfuzz::PutFile(dir + "/a.mp3", nullptr, 0);
        qvfuzz::PutFile(dir + "/b.avi", nullptr, 0);
        return b;
    }();
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& base = ListBase();
    qvfuzz::PutFile(base + kExts[0], data, size);
    for (const char* ext : kExts) {
        qv::TVXList list;
        list.CollectInfo = [](qv::TMediaInfoRec&, const std::string&) { return true; };
        try {
            list.LoadFromFile(base + ext);
        } catch (const qv::PlaylistError&) {
            continue;
        }
        for (int i = 0; i < list.Count(); ++i) {
            (void)list.TitleAt(i);
            (void)list.TimeTextAt(i);
        }
        for (int column = 0; column < 3; ++column) {
            list.SortColumn = column;
            list.SortAscending = column == 1;
            list.Sort();
        }
        for (int format = qv::pfM3U; format <= qv::pfCRV; ++format)
            if (format != qv::pfPLS) (void)qv::FormatPlaylistText(format, list.Items());
    }
    return 0;
}
