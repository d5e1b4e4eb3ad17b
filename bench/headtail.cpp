// The floor of the information benchmark: a program that only opens each file, reads 4 KiB at its
// head and 4 KiB at its tail, and writes one line per file. No reader can do less per file.
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char head[4096], tail[4096];
    std::string line;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            ++failed;
            if (fd >= 0) ::close(fd);
            continue;
        }
        const ssize_t h = ::pread(fd, head, sizeof head, 0);
        const off_t at = st.st_size > off_t(sizeof tail) ? st.st_size - off_t(sizeof tail) : 0;
        const ssize_t t = ::pread(fd, tail, sizeof tail, at);
        ::close(fd);
        line = argv[i];
        line += ' ' + std::to_string(st.st_size) + ' ' + std::to_string(h > 0 ? head[0] : 0) + ' ' +
                std::to_string(t > 0 ? tail[t - 1] : 0) + '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return failed ? 1 : 0;
}
