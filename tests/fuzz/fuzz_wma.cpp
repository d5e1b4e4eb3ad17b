// The WMA reader on arbitrary bytes: no crash, no read outside a buffer, no hang.
#include <cstdint>

#include "mediainfo/WMAfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::TMediaInfoRec rec;
    (void)qv::ReadWmaInfo(qv::MediaBytes(data, size), rec);
    return 0;
}
