// The AVI INFO tag reader and writer on hostile bytes: reading never crashes, and a write into a
// copy either is refused or leaves a file that reads back the written items.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

#include "FuzzInput.h"
#include "mediainfo/AVITag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::TINFO_tags tags;
    const int readCode = qv::ReadAviInfoTags(std::span<const std::uint8_t>(data, size), tags);

    // The writer works on a file (it locks it and keeps its journal beside it): a copy on a
    // memory file system.
    static const std::string file = qvfuzz::ScratchDir() + "/tag.avi";
    qvfuzz::PutFile(file, data, size);
    qv::TINFO_tags next = tags;
    next.items[0] = "Fuzzed title";
    next.items[15] = std::string(size % 700, 'c');
    if (qv::WriteAviInfoTags(file, next) == qv::itOk) {
        qv::TINFO_tags back;
        const int again = qv::ReadAviInfoTags(file, back);
        // A file that read cleanly before must read cleanly after, with the written items.
        if (readCode == qv::itOk && (again != qv::itOk || back.items != next.items)) std::abort();
    }
    ::unlink(qv::AviTagJournalPath(file).c_str());
    return 0;
}
