// The WAV reader on arbitrary bytes.
#include <cstdint>

#include "mediainfo/VX_MediaInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::TMediaInfoRec rec;
    (void)qv::ReadWaveInfo(qv::MediaBytes(data, size), rec);
    return 0;
}
