// Fuzz inputs for readers that take a file name: the bytes go to a per-process temporary file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string FuzzInputFile(const char* ext, const std::uint8_t* data, std::size_t size) {
    const std::string file = "/tmp/qv-fuzz-" + std::to_string(::getpid()) + ext;
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return file;
}
