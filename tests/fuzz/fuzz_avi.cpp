// The AVI reader on arbitrary bytes, in both modes: no crash, no read outside a buffer, no hang.
#include <cstdint>

#include "FuzzFile.h"
#include "mediainfo/AVIInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = FuzzInputFile(".avi", data, size);
    qv::TMediaInfoRec rec;
    (void)qv::ReadAviInfo(file, rec, false);
    qv::TMediaInfoRec fast;
    (void)qv::ReadAviInfo(file, fast, true);
    return 0;
}
