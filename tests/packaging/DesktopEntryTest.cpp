// The stand-alone player's desktop entry against what QVcontrol takes: "Open with" offers
// Quorvista for exactly the files the launcher plays, and starts one launcher per file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "MimeDatabase.h"
#include "launcher/LauncherMediaKind.h"

namespace qv {
namespace {

using test::MimeDatabase;

const std::string kEntry = std::string(QV_TEST_SOURCE_DIR) + "/../packaging/quorvista.desktop";

TEST(DesktopEntry, OffersTheTypesTheLauncherPlays) {
    MimeDatabase mime;
    if (!mime.Load("/usr/share/mime")) GTEST_SKIP() << "no shared MIME database";
    const std::vector<std::string> listed = test::ListedMimeTypes(kEntry, mime);
    ASSERT_FALSE(listed.empty());
    for (const std::string& type : listed) {
        bool taken = false;
        for (const std::string& ext : mime.Extensions(type))
            taken = taken || LauncherMediaKindOf("x." + ext, "") != mkOther;
        EXPECT_TRUE(taken) << type << " names no file the launcher takes";
    }
    for (const TMediaExtRow& row : kMediaExtensions) {
        if (!(row.launcher && row.kind != mkOther) && !row.fileExtDefault) continue;
        // The desktop's types for .mpl are subtitles and transport streams, not playlists.
        if (row.ext == "MPL") continue;
        std::string ext(row.ext);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        std::vector<std::string> types;
        for (const auto& [type, patterns] : mime.globs)
            if (std::find(patterns.begin(), patterns.end(), "*." + ext) != patterns.end()) types.push_back(type);
        if (types.empty()) continue; // the desktop has no type for it
        const bool offered = std::any_of(types.begin(), types.end(), [&](const std::string& t) {
            return std::find(listed.begin(), listed.end(), t) != listed.end();
        });
        EXPECT_TRUE(offered) << "." << ext << " files are not offered";
    }
}

// The launcher plays one file; several files given to one launcher would play none. With %f the
// file manager starts a launcher per file, and they hand their files to the first one's player.
TEST(DesktopEntry, StartsOneLauncherPerFile) {
    std::ifstream entry(kEntry);
    std::string exec;
    for (std::string line; std::getline(entry, line);)
        if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    EXPECT_EQ(exec, "QVcontrol %f");
}

} // namespace
} // namespace qv
