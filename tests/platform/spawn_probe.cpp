// Started by the spawn tests: writes what it was given into the file named by its first argument,
// one "key=value" line each: its other arguments, working folder, whether it leads its own
// session, its blocked and ignored signals, its descriptors above 2 and where 0 and 1 lead.
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

static std::string Link(const char* p) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink(p, buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string fds;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        int own = ::dirfd(d);
        while (dirent* e = ::readdir(d)) {
            int fd = std::atoi(e->d_name);
            if (e->d_name[0] != '.' && fd > 2 && fd != own) fds += std::to_string(fd) + ",";
        }
        ::closedir(d);
    }
    std::ofstream out(argv[1]);
    out << "args=";
    for (int i = 2; i < argc; ++i)
        out << (i > 2 ? "|" : "") << argv[i];
    char cwd[PATH_MAX];
    out << "\ncwd=" << (::getcwd(cwd, sizeof cwd) ? cwd : "") << "\n";
    out << "sessionLeader=" << (::getsid(0) == ::getpid()) << "\n";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) out << line << "\n";
    out << "fds=" << fds << "\nstdin=" << Link("/proc/self/fd/0") << "\nstdout=" << Link("/proc/self/fd/1") << "\n";
    return 0;
}
