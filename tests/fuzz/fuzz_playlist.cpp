// The playlist readers on arbitrary bytes, in every format: loading, the entry fields, sorting
// and writing the entries out again never crash, whatever the lines hold.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "playlist/VXPlayList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string base = "/tmp/qv-fuzz-playlist-" + std::to_string(::getpid());
    static const char* const exts[] = {".m3u", ".pls", ".lap", ".mpl", ".crv"};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* ext : exts) {
        const std::string file = base + ext;
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) { // no flush to disk: many runs a second
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        qv::TVXList list;
        list.CollectInfo = [](qv::TMediaInfoRec&, const std::string&) { return true; };
        try {
            list.LoadFromFile(file);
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
