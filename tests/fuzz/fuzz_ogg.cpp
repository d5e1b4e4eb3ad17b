// The OGG reader on arbitrary bytes: no crash, no read outside a buffer, no hang.
#include <cstdint>

#include "mediainfo/OggVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::TMediaInfoRec rec;
    (void)qv::ReadOggInfo(qv::MediaBytes(data, size), rec);
    return 0;
}
