// The collector's WAV reader on arbitrary bytes (no detector: the fall-back finds nothing).
#include "FuzzFile.h"
#include "mediainfo/VX_MediaInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = FuzzInputFile(".wav", data, size);
    qv::TMediaInfoRec rec;
    try {
        (void)qv::CollectMediaInfo(rec, file, false);
    } catch (const qv::MediaFileError&) {
    }
    return 0;
}
