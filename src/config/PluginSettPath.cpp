#include "config/PluginSettPath.h"

#include <dlfcn.h>

#include "platform/EnvDirs.h"
#include "platform/FileSys.h"
#include "platform/ModulePath.h"
#include "platform/RegistryStore.h"

namespace qv {

void ComputeSettingsPaths() {
    PluginDir = ModuleDir();
    const std::string library = LibraryFileName(ModuleFile());
    LanguageFile = PluginDir + WithExtension(library, ".lng");
    SettingsDir = GetSettingsPath(PluginDir, "Quorvista", "");
    SettingsFile = JoinPath(SettingsDir, WithExtension(library, ".ini"));
}

void ComputeDefaultPlaylistFile() {
    std::string dir = JoinPath(XdgDataHome(), "quorvista");
    CreateDirs(dir);
    DefaultPlaylistFile = JoinPath(dir, "quorvista.crv");
}

namespace {
using UpdateInfosFn = int (*)(const char*, void*);

// Opens the content plug-in; the caller closes the handle. Only a full path is opened: a bare
// name would be searched along the library path, a relative one from the current folder.
void* OpenContentPlugin(const std::string& path, UpdateInfosFn& fn) {
    fn = nullptr;
    if (path.empty() || path.front() != '/' || !FileExists(path)) return nullptr;
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    fn = reinterpret_cast<UpdateInfosFn>(::dlsym(lib, "UpdateInfos"));
    if (!fn) {
        ::dlclose(lib);
        return nullptr;
    }
    return lib;
}
} // namespace

bool ContentPluginAvailable(const std::string& pluginDir, std::string& pluginFile) {
    // The folder WDX_PATH names (a relative one under the plug-in's folder), else the plug-in's
    // own folder: never the folder the process happens to stand in.
    auto dir = reg::ReadString(reg::kFennrowKey, "WDX_PATH");
    std::string folder = dir && !dir->empty() ? *dir : pluginDir;
    if (!folder.empty() && folder.front() != '/') folder = JoinPath(pluginDir, folder);
    pluginFile = JoinPath(folder, "fennrow.wdx");
    UpdateInfosFn fn;
    void* lib = OpenContentPlugin(pluginFile, fn);
    if (!lib) return false;
    ::dlclose(lib);
    return true;
}

bool ContentPluginAvailable() {
    return ContentPluginAvailable(PluginDir, ContentPluginFile);
}

void CallUpdateInfos(const std::string& pluginFile, const std::string& fileName, void* infoRecord) {
    UpdateInfosFn fn;
    void* lib = OpenContentPlugin(pluginFile, fn);
    if (!lib) return;
    fn(fileName.c_str(), infoRecord);
    ::dlclose(lib);
}

void CallUpdateInfos(const std::string& fileName, void* infoRecord) {
    CallUpdateInfos(ContentPluginFile, fileName, infoRecord);
}

} // namespace qv
