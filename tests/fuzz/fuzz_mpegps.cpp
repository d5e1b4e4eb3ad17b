// The program-stream stamp reader on arbitrary bytes, and the file length read from them.
#include <cstdint>
#include <string>
#include <unistd.h>

#include "mediainfo/MPEGPSTime.h"
#include "platform/FileSys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)qv::PesStamps(qv::ByteView(data, size));
    static const std::string file = "/tmp/qv-fuzz-mpegps-" + std::to_string(::getpid()) + ".mpg";
    qv::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size));
    std::int64_t ns = 0;
    if (qv::ProgramStreamLengthNs(file, ns) && ns <= 0) __builtin_trap();
    return 0;
}
