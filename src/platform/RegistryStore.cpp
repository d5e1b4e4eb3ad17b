/*
 * Maps registry-style reads and writes onto one ini file under the user's config folder: the key
 * path is the section and the value name is the key. Numbers are stored and parsed as plain
 * decimal text.
 */
#include "platform/RegistryStore.h"

#include "platform/EnvDirs.h"
#include "platform/FileSys.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace qv::reg {

std::string StoreFile() {
    return JoinPath(JoinPath(XdgConfigHome(), "Palverton"), "registry.ini");
}

std::optional<std::uint32_t> ReadDword(std::string_view keyPath, std::string_view name) {
    auto v = ini::ReadValue(StoreFile(), keyPath, name);
    if (!v) return std::nullopt;
    std::string_view t = Trim(*v);
    if (t.empty()) return std::nullopt;
    // Counting in 64 bits catches the first digit past the 32-bit range before it wraps. For
    // example, "4294967296" exceeds 0xFFFFFFFF and gives nullopt. Signs, inner spaces and hex are
    // refused too.
    std::uint64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
        if (n > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(n);
}

std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name) {
    return ini::ReadValue(StoreFile(), keyPath, name);
}

bool WriteDword(std::string_view keyPath, std::string_view name, std::uint32_t value) {
    return WriteString(keyPath, name, std::to_string(value));
}

bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value) {
    std::string file = StoreFile();
    // The folder is made first so that the first write into a fresh config folder can succeed.
    CreateDirs(std::string(DirPart(file)));
    return ini::WriteString(file, keyPath, name, value);
}

} // namespace qv::reg
