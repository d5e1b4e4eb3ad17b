// The readers open files by name: each fuzz input is written to a file of this process first
// (plainly, without the flush of an atomic write, to keep the fuzzer fast).
#pragma once

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

inline const std::string& FuzzInputFile(std::string_view ext, const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/qv-fuzz-" + std::to_string(::getpid()) + std::string(ext);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        for (std::size_t done = 0; done < size;) {
            ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    return file;
}
