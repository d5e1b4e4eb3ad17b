// The instance record reader on arbitrary bytes: an image of any length decodes field by field
// and writes back to what it read; a shared memory object of any size is either refused or mapped
// and read whole (a wrong size must never reach the mapping, where it would fault).
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/InstanceRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::TInstanceFields f = qv::ReadInstanceFields(qv::ByteView(data, size));
    auto image = qv::WriteInstanceFields(f);
    if (!(qv::ReadInstanceFields(qv::ByteView(image.data(), image.size())) == f)) __builtin_trap();

    if (size == 0 || (data[0] & 1) == 0) return 0;
    static const std::string name = "/QUORVISTA-fuzz-" + std::to_string(::getpid());
    int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 0;
    // The rest of the input is the object's content; its length 315, 316 or 317 now and then.
    std::size_t len = size - 1;
    if (data[0] & 2) len = 315 + (data[0] >> 6) % 3;
    if (::ftruncate(fd, static_cast<off_t>(len)) == 0 && size > 1)
        (void)!::pwrite(fd, data + 1, size - 1 < len ? size - 1 : len, 0);
    ::close(fd);
    if (auto rec = qv::TInstanceRecord::OpenNamed(name)) {
        if (len != 0 && len != qv::kInstanceRecordSize) __builtin_trap();
        (void)rec->Snapshot();
    } else if (len == qv::kInstanceRecordSize) {
        __builtin_trap();
    }
    ::shm_unlink(name.c_str());
    return 0;
}
