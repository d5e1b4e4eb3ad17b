// The ini reader on arbitrary bytes: reads of sections, keys and integers never crash.
#include <cstdint>
#include <string>
#include <unistd.h>

#include "platform/FileSys.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/qv-fuzz-ini-" + std::to_string(::getpid()) + ".ini";
    qv::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : qv::ini::SectionNames(file)) {
        for (const auto& [k, v] : qv::ini::ReadSection(file, section)) {
            (void)qv::ini::ReadInt(file, section, k, 7);
            (void)v;
        }
    }
    return 0;
}
