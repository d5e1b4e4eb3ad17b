// quorvista-doublecmd [--config-dir DIR] [--plugin FILE] [--remove] [--detect-string]
//
// Registers the player's viewer plug-in with Double Commander (the user's own configuration, or
// the one in DIR): first among the viewer plug-ins, with the detect string naming the player's
// file types. Only while no Double Commander runs with that configuration; the file as it was is
// kept beside it. --remove takes the entry out again. --detect-string prints the detect string
// and changes nothing. Exit status 0 done, 1 refused or failed (the reason on standard error),
// 2 usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/MediaKinds.h"
#include "platform/FileSys.h"
#include "platform/ModulePath.h"
#include "platform/SettingsLocation.h"
#include "tools/DoubleCmdConfig.h"

#ifndef QV_PLUGIN_FROM_BIN
#define QV_PLUGIN_FROM_BIN "."
#endif

namespace {

constexpr const char* kUsage =
    "usage: quorvista-doublecmd [--config-dir DIR] [--plugin FILE] [--remove] [--detect-string]\n"
    "Adds the Quorvista viewer plug-in to Double Commander's configuration (DIR, default\n"
    "~/.config/doublecmd) while Double Commander is not running, keeping the old file beside it.";

int Usage(const char* why) {
    if (why) std::fprintf(stderr, "quorvista-doublecmd: %s\n", why);
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

// The plug-in this program was installed with ($QV_PLUGIN names another one), by its real path:
// Double Commander keeps the path it is given.
std::string InstalledPlugin() {
    const char* over = std::getenv("QV_PLUGIN");
    const std::string plugin = over && *over ? std::string(over)
                                             : qv::JoinPath(qv::ModuleDir() + QV_PLUGIN_FROM_BIN, "Quorvista.wlx");
    char buf[4096];
    return ::realpath(plugin.c_str(), buf) ? std::string(buf) : plugin;
}

} // namespace

int main(int argc, char** argv) {
    std::string configDir = qv::DefaultDoubleCmdConfigDir();
    std::string plugin;
    bool remove = false, printDetect = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--config-dir" || a == "--plugin") && i + 1 < argc) {
            (a == "--config-dir" ? configDir : plugin) = argv[++i];
        } else if (a.rfind("--config-dir=", 0) == 0) {
            configDir = a.substr(13);
        } else if (a.rfind("--plugin=", 0) == 0) {
            plugin = a.substr(9);
        } else if (a == "--remove") {
            remove = true;
        } else if (a == "--detect-string") {
            printDetect = true;
        } else if (a == "-h" || a == "--help") {
            std::printf("%s\n", kUsage);
            return 0;
        } else {
            return Usage(("unknown argument " + a).c_str());
        }
    }
    if (plugin.empty()) plugin = InstalledPlugin();
    if (!plugin.empty() && plugin[0] != '/') {
        char buf[4096];
        if (::realpath(plugin.c_str(), buf)) plugin = buf;
    }
    if (!remove && !qv::FileExists(plugin)) {
        std::fprintf(stderr, "quorvista-doublecmd: the plug-in %s is missing\n", plugin.c_str());
        return 1;
    }
    // The detect string follows the player's own [FILEEXT] (its defaults and what the user added).
    const std::string settings = qv::FileExists(plugin)
                                     ? qv::SettingsFileFor(std::string(qv::DirPart(plugin)), qv::LibraryFileName(plugin))
                                     : std::string();
    const qv::TWlxEntry entry{"Quorvista", plugin, qv::ListerDetectString(settings)};
    if (printDetect) {
        std::printf("%s\n", entry.detectString.c_str());
        return 0;
    }
    const qv::TRegisterResult r = qv::RegisterWithDoubleCommander(configDir, entry, remove);
    std::fprintf(r.ok ? stdout : stderr, "%s%s\n", r.ok ? "" : "quorvista-doublecmd: ", r.message.c_str());
    return r.ok ? 0 : 1;
}
