// The ID3v2 and ID3v1/Lyrics3 readers on arbitrary bytes.
#include <cstdint>

#include "mediainfo/ID3v1.h"
#include "mediainfo/ID3v2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::MediaBytes bytes(data, size);
    qv::TID3v2 v2;
    (void)v2.Read(bytes);
    qv::TID3v1 v1;
    (void)v1.Read(bytes, true);
    return 0;
}
