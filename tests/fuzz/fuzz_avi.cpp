// The AVI reader on arbitrary bytes, in both modes: no crash, no read outside a buffer, no hang.
#include <cstdint>

#include "mediainfo/AVIInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::MediaBytes bytes(data, size);
    qv::TMediaInfoRec rec;
    (void)qv::ReadAviInfo(bytes, rec, false);
    qv::TMediaInfoRec fast;
    (void)qv::ReadAviInfo(bytes, fast, true);
    return 0;
}
