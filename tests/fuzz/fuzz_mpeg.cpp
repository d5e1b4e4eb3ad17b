// The MPEG audio reader (with both tag readers) on arbitrary bytes: no crash, no read outside a
// buffer, no hang.
#include "FuzzFile.h"
#include "mediainfo/MPEGaudio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = FuzzInputFile(".mp3", data, size);
    qv::TMPEGaudio m;
    if (m.Read(file)) {
        (void)m.IsValid();
        (void)m.EncoderText();
        (void)m.DurationSeconds();
    }
    qv::TMediaInfoRec rec;
    (void)qv::ReadMpegInfo(file, rec);
    (void)qv::PackMediaInfoRec(rec);
    return 0;
}
