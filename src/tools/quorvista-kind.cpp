// Prints how the player classifies files (media kind, by extension and [FILEEXT]) and where it
// keeps its settings. A small front of the settings and media-kind code.
#include <cstdio>
#include <string>

#include "config/PluginSettPath.h"
#include "engine/MediaKinds.h"

int main(int argc, char** argv) {
    using namespace qv;
    ComputeSettingsPaths();
    std::printf("settings file: %s\nlanguage file: %s\n", SettingsFile.c_str(), LanguageFile.c_str());
    static const char* const names[] = {"", "video", "audio", "other", "MIDI", "playlist", "user extension"};
    for (int i = 1; i < argc; ++i)
        std::printf("%s: %s\n", argv[i], names[ListerMediaKind(argv[i])]);
    return 0;
}
