// The program-stream stamp reader on arbitrary bytes, and the file length read from them.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "mediainfo/MPEGPSTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)qv::PesStamps(qv::ByteView(data, size));
    static qvfuzz::MemFile file;
    std::int64_t ns = 0;
    if (qv::ProgramStreamLengthNs(file.Put(data, size), ns) && ns <= 0) __builtin_trap();
    return 0;
}
