/*
 * Decides the settings folder. GetSettingsPath starts from defaultDir plus subName, and a
 * SETTS_MODE number from the registry store may pick another rule through ResolveSettingsPath.
 * When the result is not on fixed storage or not writable, it falls back to mode 5. The drive-kind
 * test goes through a probe that tests can replace.
 */
#include "platform/SettingsLocation.h"

#include <unistd.h>

#include "platform/EnvDirs.h"
#include "platform/FileSys.h"
#include "platform/RegistryStore.h"
#include "platform/TextCodec.h"

namespace qv {

namespace {

std::function<DriveKind(const std::string&)> g_driveKind = DriveKindOf;

std::string RegistryKey(std::string_view keyName) {
    return std::string("Software\\Palverton\\") + std::string(keyName);
}

// A folder the player could keep its settings in: on fixed storage, and writable (a system-wide
// install under /usr is not, and settings written there would be lost silently).
bool GoodSettingsFolder(const std::string& dir) {
    if (g_driveKind(dir) != DriveKind::Fixed) return false;
    std::string probe = dir;
    // A folder not made yet is judged by its nearest existing ancestor, where it would be created;
    // ParentDir returning its own input stops the walk at the root.
    while (!probe.empty() && !DirExists(probe)) {
        std::string up = ParentDir(probe);
        if (up == probe) break;
        probe = up;
    }
    return !probe.empty() && ::access(probe.c_str(), W_OK) == 0;
}

} // namespace

void SetDriveKindProbe(std::function<DriveKind(const std::string&)> probe) {
    g_driveKind = probe ? std::move(probe) : DriveKindOf;
}

bool FindCommanderIni(std::string& iniPath, std::string& installDir) {
    auto ini = reg::ReadString(reg::kTotalCommanderKey, "IniFileName");
    auto dir = reg::ReadString(reg::kTotalCommanderKey, "InstallDir");
    // Both registry values must exist and the ini name must have at least two characters, or no
    // ini is reported.
    if (!ini || !dir || ini->size() < 2) return false;
    installDir = *dir;
    if (ini->substr(0, 2) == ".\\" || ini->substr(0, 2) == "./") {
        iniPath = JoinPath(installDir, ini->substr(2));
    } else if (std::size_t at = AsciiIFind(*ini, "%USERPROFILE%"); at != std::string::npos) {
        // 13 is the length of "%USERPROFILE%": the text around the placeholder is kept and the
        // home folder replaces it.
        iniPath = ini->substr(0, at) + HomeDir() + ini->substr(at + 13);
    } else {
        iniPath = JoinPath(XdgConfigHome(), *ini);
    }
    return FileExists(iniPath);
}

void ResolveSettingsPath(int mode, std::string_view keyName, const std::string& defaultDir,
                         std::string_view subName, std::string& result) {
    // Modes: 0 is defaultDir plus subName; 1 is the config home; 2 is the file manager's install
    // folder when its ini is found; 3 is SETTS_PATH when it names an existing folder; 4 is home
    // plus subName; 5 is a created config subfolder plus subName. Other values leave result
    // untouched.
    switch (mode) {
    case 0:
        result = JoinPath(defaultDir, subName);
        break;
    case 1:
        result = XdgConfigHome();
        break;
    case 2: {
        std::string ini, install;
        if (FindCommanderIni(ini, install))
            result = JoinPath(install, "QuorVista");
        else
            result = defaultDir;
        break;
    }
    case 3: {
        auto path = reg::ReadString(RegistryKey(keyName), "SETTS_PATH");
        if (path && path->size() >= 2 && DirExists(*path))
            result = *path;
        else
            result = defaultDir;
        break;
    }
    case 4:
        result = JoinPath(HomeDir(), subName);
        break;
    case 5: {
        std::string base = JoinPath(XdgConfigHome(), "Palverton");
        CreateDirs(base);
        result = JoinPath(base, subName);
        break;
    }
    default:
        break;
    }
}

std::string GetSettingsPath(const std::string& defaultDir, std::string_view keyName,
                            std::string_view subName) {
    std::string result;
    ResolveSettingsPath(0, keyName, defaultDir, subName, result);
    // Only the low byte counts, so a stored 0x103 selects mode 3. A missing or non-numeric value
    // means mode 0, which is already applied.
    int mode = static_cast<int>(reg::ReadDword(RegistryKey(keyName), "SETTS_MODE").value_or(0) & 0xFF);
    if (mode != 0) ResolveSettingsPath(mode, keyName, defaultDir, subName, result);
    // This runs after any mode, so even mode 0 gives way to mode 5 on non-fixed or read-only
    // storage.
    if (!GoodSettingsFolder(result)) ResolveSettingsPath(5, keyName, defaultDir, subName, result);
    if (!result.empty() && result.back() != '/') result += '/';
    CreateDir(result);
    return result;
}

std::string LibraryFileName(std::string_view moduleFile) {
    std::string_view name = NamePart(moduleFile);
    // Programs that link the player's code (the tools, the tests) name their files after the
    // plug-in; the plug-in itself after its own file name, whatever it was renamed to.
    if (name.size() > 4 && AsciiIEquals(name.substr(name.size() - 4), ".wlx")) return std::string(name);
    return std::string(kLibraryFileName);
}

std::string WithExtension(std::string_view name, std::string_view ext) {
    std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot)) + std::string(ext);
}

std::string SettingsFileFor(const std::string& pluginDir, std::string_view libraryFile) {
    std::string dir = pluginDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return JoinPath(GetSettingsPath(dir, "Quorvista", ""), WithExtension(libraryFile, ".ini"));
}

} // namespace qv
