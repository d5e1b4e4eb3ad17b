// The AVI INFO tag reader and writer on hostile bytes: reading never crashes, and a write into a
// copy either is refused or leaves a file that reads back the written items.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "mediainfo/AVITag.h"

namespace {

void Put(const std::string& path, const std::uint8_t* data, std::size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/qv-fuzz-avitag-" + std::to_string(::getpid()) + ".avi";
    Put(file, data, size);
    qv::TINFO_tags tags;
    const int readCode = qv::ReadAviInfoTags(file, tags);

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
