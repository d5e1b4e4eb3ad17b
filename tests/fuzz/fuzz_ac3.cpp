// The AC3 reader on arbitrary bytes: no crash, no read outside a buffer, no hang.
#include <cstdint>

#include "mediainfo/AC3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::TMediaInfoRec rec;
    (void)qv::ReadAc3Info(qv::MediaBytes(data, size), rec);
    return 0;
}
