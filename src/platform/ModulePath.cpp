/*
 * Finds the file holding this code, first from dladdr on ModuleFile itself and then from
 * /proc/self/exe, and derives its folder; an override set earlier in the process replaces that
 * folder.
 */
#include "platform/ModulePath.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

#include "platform/FileSys.h"

namespace qv {
namespace {
std::string g_override;

std::string RealPath(const char* p) {
    char buf[PATH_MAX];
    // When realpath fails, the given path comes back unchanged.
    return ::realpath(p, buf) ? std::string(buf) : std::string(p);
}
} // namespace

std::string ModuleFile() {
    Dl_info info{};
    // Only an absolute name from dladdr is used, since a relative one depends on the working
    // folder.
    if (::dladdr(reinterpret_cast<void*>(&ModuleFile), &info) && info.dli_fname && info.dli_fname[0] == '/')
        return RealPath(info.dli_fname);
    // Statically linked into a program started by a relative name: ask the kernel.
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
    return {};
}

std::string ModuleDir() {
    std::string dir = g_override.empty() ? std::string(DirPart(ModuleFile())) : g_override;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

void SetModuleDirOverride(const std::string& dir) {
    g_override = dir;
}

} // namespace qv
