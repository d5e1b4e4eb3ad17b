/*
 * Gives the low 32 bits of a file's size. A wildcard in the name part is resolved by listing the
 * folder, matching the names with WildcardMatch and taking the first regular file in sorted byte
 * order.
 */
#include "playlist/FileSizeLow.h"

#include <algorithm>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

std::uint32_t SizeOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // Masking keeps the low 32 bits: a size of 0x100000010 gives 0x10.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") pattern = "*"; // as the Windows file search reads it
    // Greedy matching with one back-tracking point: linear in practice, never exponential.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match an empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::uint32_t FileSizeLow(const std::string& fileName) {
    const std::string_view pattern = NamePart(fileName);
    if (pattern.find_first_of("*?") == std::string_view::npos) return SizeOf(fileName);
    const std::string dir(DirPart(fileName));
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name != "." && name != ".." && WildcardMatch(pattern, name)) names.emplace_back(name);
    }
    ::closedir(d);
    // std::sort compares bytes, so upper-case names come before lower-case ones.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = dir + name;
        struct stat st;
        // A matching folder, or a name whose stat fails, is passed over for the next name in
        // order.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return SizeOf(path);
    }
    return 0;
}

} // namespace qv
