// Seeds of the information text target: for each media file named, the record the collector
// reads from it, in its byte form, followed by a mask (the default one, and one with every field
// in both label forms). Usage: make_record_seeds OUTDIR FILE...
#include <cstdio>
#include <string>
#include <string_view>

#include "config/LangTexts.h"
#include "mediainfo/MediaInfoRec.h"
#include "mediainfo/MediaInfoString.h"
#include "mediainfo/VX_MediaInfo.h"
#include "platform/FileSys.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR FILE...\n", argv[0]);
        return 2;
    }
    std::string everyField = "Fields:|";
    for (std::string_view name : qv::MaskFieldNames())
        everyField += "[" + std::string(name) + "] ";
    const std::string_view masks[] = {qv::kDefaultInfoMask, everyField};
    int written = 0;
    for (int i = 2; i < argc; ++i) {
        qv::TMediaInfoRec rec;
        try {
            if (!qv::CollectMediaInfo(rec, argv[i], false)) continue;
        } catch (const qv::MediaFileError&) {
            continue;
        }
        const qv::MediaInfoBytes packed = qv::PackMediaInfoRec(rec);
        for (std::size_t m = 0; m < std::size(masks); ++m) {
            std::string bytes(reinterpret_cast<const char*>(packed.data()), packed.size());
            bytes += masks[m];
            const std::string out = std::string(argv[1]) + "/" + std::string(qv::NamePart(argv[i])) + "-" +
                                    std::to_string(m) + ".rec";
            if (!qv::WriteFileAtomic(out, bytes)) return 1;
            ++written;
        }
    }
    return written > 0 ? 0 : 1;
}
