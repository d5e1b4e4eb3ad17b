// The MPEG audio reader (with both tag readers) on arbitrary bytes: no crash, no read outside a
// buffer, no hang.
#include <cstdint>

#include "mediainfo/MPEGaudio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qv::MediaBytes bytes(data, size);
    qv::TMPEGaudio m;
    if (m.Read(bytes)) {
        (void)m.IsValid();
        (void)m.EncoderText();
        (void)m.DurationSeconds();
    }
    qv::TMediaInfoRec rec;
    (void)qv::ReadMpegInfo(bytes, rec);
    (void)qv::PackMediaInfoRec(rec);
    return 0;
}
