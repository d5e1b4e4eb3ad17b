// Registering the viewer plug-in in Double Commander's configuration: the entry's place and
// form, the rest of the file kept, the backup, and the refusal while Double Commander runs with
// the configuration.
#include <gtest/gtest.h>

#include <QDomDocument>

#include <algorithm>
#include <csignal>
#include <map>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

#include "TestSupport.h"
#include "launcher/ProcessRunner.h"
#include "tools/DoubleCmdConfig.h"

namespace qv {
namespace {

using test::TempDir;

// A configuration as Double Commander writes it (trimmed): two viewer plug-ins of others.
constexpr const char* kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<doublecmd DCVersion="1.0.10" ConfigVersion="13">
  <Behaviours>
    <GoToRoot>False</GoToRoot>
  </Behaviours>
  <Plugins>
    <DsxPlugins/>
    <WcxPlugins>
      <WcxPlugin Enabled="True">
        <ArchiveExt>zip</ArchiveExt>
        <Path>%commander_path%/plugins/wcx/zip/zip.wcx</Path>
        <Flags>735</Flags>
      </WcxPlugin>
    </WcxPlugins>
    <WlxPlugins>
      <WlxPlugin Enabled="True">
        <Name>pdfview</Name>
        <Path>/opt/wlx/pdfview.wlx</Path>
        <DetectString>EXT="PDF"</DetectString>
      </WlxPlugin>
      <WlxPlugin Enabled="False">
        <Name>Quorvista</Name>
        <Path>/opt/old-install/Quorvista.wlx</Path>
        <DetectString>MULTIMEDIA</DetectString>
      </WlxPlugin>
      <WlxPlugin Enabled="True">
        <Name>hexview</Name>
        <Path>/opt/wlx/Quorvista.wlx.hex</Path>
        <DetectString>EXT="BIN"</DetectString>
      </WlxPlugin>
    </WlxPlugins>
  </Plugins>
</doublecmd>
)";

// The entry every test registers; its name matches the disabled older Quorvista entry in kConfig,
// and its detect string joins two extensions with |.
const TWlxEntry kEntry{"Quorvista", "/usr/lib/quorvista/Quorvista.wlx", R"(EXT="AVI" | EXT="MP3")"};

// One WlxPlugin element as read back: name, path, detect string and the Enabled attribute, all as
// text; the defaulted == lets whole lists be compared with EXPECT_EQ.
struct TWlx {
    std::string name, path, detect, enabled;
    bool operator==(const TWlx&) const = default;
};

// Reads only Plugins/WlxPlugins under the root, in document order, so WcxPlugins and other
// sections never show up. A parse failure is recorded by EXPECT_TRUE but not fatal: the empty
// document then yields an empty list, which fails the caller's comparison. A missing child element
// reads as an empty string.
std::vector<TWlx> ViewerPlugins(const std::string& xml) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(QString::fromStdString(xml)));
    std::vector<TWlx> out;
    const QDomElement list =
        doc.documentElement().firstChildElement("Plugins").firstChildElement("WlxPlugins");
    for (QDomElement e = list.firstChildElement("WlxPlugin"); !e.isNull(); e = e.nextSiblingElement("WlxPlugin"))
        out.push_back({e.firstChildElement("Name").text().toStdString(), e.firstChildElement("Path").text().toStdString(),
                       e.firstChildElement("DetectString").text().toStdString(),
                       e.attribute("Enabled").toStdString()});
    return out;
}

// The form expected for kEntry: enabled with True, although the older Quorvista entry in kConfig
// was disabled.
const TWlx kOurs{"Quorvista", kEntry.path, kEntry.detectString, "True"};
const TWlx kPdf{"pdfview", "/opt/wlx/pdfview.wlx", R"(EXT="PDF")", "True"};
// Its path contains Quorvista.wlx, yet every case expects it kept, so an entry is not taken for
// ours by that text in its path.
const TWlx kHex{"hexview", "/opt/wlx/Quorvista.wlx.hex", R"(EXT="BIN")", "True"};

TEST(DoubleCmdConfig, OurEntryGoesFirstAndReplacesEarlierOnes) {
    struct Case {
        const char* name;
        std::string xml;
        bool remove;
        std::vector<TWlx> expected;
    } const cases[] = {
        {"others kept in their order, an older install dropped", kConfig, false, {kOurs, kPdf, kHex}},
        {"removing", kConfig, true, {kPdf, kHex}},
        {"an empty list", R"(<?xml version="1.0"?><doublecmd><Plugins><WlxPlugins/></Plugins></doublecmd>)", false,
         {kOurs}},
        {"no plug-in section yet", R"(<doublecmd DCVersion="1.0.10"><Behaviours/></doublecmd>)", false, {kOurs}},
    };
    // Each case runs twice, first from its input and then from its own output, which must come
    // back byte for byte equal: a repeated registration or removal changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out, error;
        ASSERT_TRUE(RewriteDoubleCmdConfig(c.xml, kEntry, c.remove, out, &error)) << error;
        // In the first case the /opt/old-install entry is gone and ours stands before pdfview and
        // hexview, whose order is kept.
        EXPECT_EQ(ViewerPlugins(out), c.expected);
        // Registering again changes nothing.
        std::string again;
        ASSERT_TRUE(RewriteDoubleCmdConfig(out, kEntry, c.remove, again, &error));
        EXPECT_EQ(again, out);
    }
    // Everything else of the file stays as it was.
    std::string out;
    ASSERT_TRUE(RewriteDoubleCmdConfig(kConfig, kEntry, false, out, nullptr));
    // Each text is searched in the raw output, so the declaration, the root's attributes,
    // unrelated settings and the WcxPlugins section must survive as text, not merely as an equal
    // DOM.
    for (const char* kept : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "DCVersion=\"1.0.10\"",
                             "<GoToRoot>False</GoToRoot>", "<DsxPlugins/>", "<Flags>735</Flags>",
                             "%commander_path%/plugins/wcx/zip/zip.wcx"})
        EXPECT_NE(out.find(kept), std::string::npos) << kept;
}

TEST(DoubleCmdConfig, NamesWithMarkupCharactersAreWrittenAsText) {
    // A path with &, < and > breaks the markup if copied in raw; reading back through the DOM
    // gives the same characters only if they were escaped.
    const TWlxEntry odd{"Quorvista", "/home/a&b/<x>/Quorvista.wlx", R"(EXT="AVI" | EXT="MKV")"};
    std::string out;
    ASSERT_TRUE(RewriteDoubleCmdConfig(kConfig, odd, false, out, nullptr));
    const std::vector<TWlx> plugins = ViewerPlugins(out);
    ASSERT_FALSE(plugins.empty());
    EXPECT_EQ(plugins[0], (TWlx{"Quorvista", odd.path, odd.detectString, "True"}));
    // The new configuration for a folder Double Commander has not used reads back the same.
    EXPECT_EQ(ViewerPlugins(NewDoubleCmdConfig(odd)), std::vector<TWlx>{plugins[0]});
}

TEST(DoubleCmdConfig, WhatIsNotItsConfigurationIsRefused) {
    // Empty text, an unclosed element, well-formed XML with another root and plain text must each
    // fail with an error message and leave out untouched.
    for (const char* xml : {"", "<doublecmd><Plugins>", "<settings><Plugins/></settings>", "not xml at all"}) {
        std::string out = "untouched", error;
        EXPECT_FALSE(RewriteDoubleCmdConfig(xml, kEntry, false, out, &error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
        EXPECT_EQ(out, "untouched");
    }
}

// Backups in dir are the entries whose file name contains .quorvista-; sorting keeps comparisons
// with an expected list stable.
std::vector<std::string> Backups(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".quorvista-") != std::string::npos) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DoubleCmdConfig, EachChangeKeepsTheFileAsItWasBesideIt) {
    TempDir tmp;
    const std::string dir = tmp.dir("dc");
    const std::string file = tmp.write("dc/doublecmd.xml", kConfig);
    ::chmod(file.c_str(), 0600);

    // The file was made private with mode 0600 first; the result names the backup made before the
    // change.
    TRegisterResult r = RegisterWithDoubleCommander(dir, kEntry, false);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(ViewerPlugins(test::Slurp(file)), (std::vector<TWlx>{kOurs, kPdf, kHex}));
    ASSERT_EQ(Backups(dir), std::vector<std::string>{r.backup});
    EXPECT_EQ(test::Slurp(r.backup), kConfig);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The rewritten file keeps the original 0600 mode instead of a default one.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Nothing to change: no new backup. A change: a second backup, the first one kept.
    EXPECT_TRUE(RegisterWithDoubleCommander(dir, kEntry, false).ok);
    EXPECT_EQ(Backups(dir).size(), 1u);
    const std::string registered = test::Slurp(file);
    TRegisterResult removed = RegisterWithDoubleCommander(dir, kEntry, true);
    ASSERT_TRUE(removed.ok) << removed.message;
    EXPECT_EQ(Backups(dir).size(), 2u);
    // The second backup holds the registered state, while the first still holds the untouched
    // original.
    EXPECT_EQ(test::Slurp(removed.backup), registered);
    EXPECT_EQ(test::Slurp(r.backup), kConfig);
    EXPECT_EQ(ViewerPlugins(test::Slurp(file)), (std::vector<TWlx>{kPdf, kHex}));

    // A damaged file is left alone, without a backup.
    tmp.write("dc/doublecmd.xml", "<doublecmd><Plugins>");
    // The damaged file cannot be parsed, so registration fails, the file stays as written and no
    // third backup appears.
    EXPECT_FALSE(RegisterWithDoubleCommander(dir, kEntry, false).ok);
    EXPECT_EQ(test::Slurp(file), "<doublecmd><Plugins>");
    EXPECT_EQ(Backups(dir).size(), 2u);

    // A folder Double Commander has not used yet gets a configuration with the plug-in alone.
    const std::string fresh = tmp.file("fresh/doublecmd");
    // Only a path is given; registration must produce doublecmd.xml there holding our entry alone.
    ASSERT_TRUE(RegisterWithDoubleCommander(fresh, kEntry, false).ok);
    EXPECT_EQ(ViewerPlugins(test::Slurp(fresh + "/doublecmd.xml")), std::vector<TWlx>{kOurs});
}

// A process of this user whose program is named doublecmd (a shell copied under that name, so
// that it takes any arguments) stands for a running Double Commander.
TEST(DoubleCmdConfig, NothingChangesWhileDoubleCommanderRunsWithTheConfiguration) {
    TempDir tmp;
    // With -c, sh takes the words after the script as positional parameters, so --config-dir and
    // its value appear on the process's command line without the shell acting on them.
    const std::string fake = tmp.file("bin/doublecmd");
    CreateDirs(tmp.file("bin"));
    std::filesystem::copy_file("/bin/sh", fake);
    const std::string dir = tmp.dir("dc");
    const std::string other = tmp.dir("other");
    const std::string home = tmp.dir("home");
    // A loop keeps the shell itself running (a last command alone may replace it).
    const std::string script = "while :; do sleep 0.1; done";

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string cwd;
        std::map<std::string, std::string> env;
        std::string configDir; // the one the test changes
        bool refused;
    } const cases[] = {
        {"its --config-dir", {"-c", script, "--config-dir=" + dir}, "", {}, dir, true},
        {"a relative --config-dir", {"-c", script, "--config-dir", "dc"}, tmp.path(), {}, dir, true},
        {"the default folder", {"-c", script}, "", {{"HOME", home}}, home + "/.config/doublecmd", true},
        {"another configuration", {"-c", script, "--config-dir=" + other}, "", {}, dir, false},
    };
    // The cases: an absolute --config-dir, a relative one resolved against the process's working
    // folder (dc under tmp.path() is dir), the default HOME/.config/doublecmd with no option, and
    // another folder that must not block dir.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> env = c.env;
        // emplace adds it only when the case did not set it; the empty value keeps the runner's
        // own XDG_CONFIG_HOME out of the child's environment.
        env.emplace("XDG_CONFIG_HOME", "");
        const pid_t pid = test::StartProcess(fake, c.args, test::EnvWith(env), c.cwd);
        ASSERT_GT(pid, 0);
        // Until the shell has replaced its image the process still runs the test's program.
        ASSERT_TRUE([&] {
            for (int i = 0; i < 200; ++i) {
                char exe[4096];
                // readlink adds no terminating NUL, so the name is built from its length n; the
                // wait lasts at most 200 tries of 10 ms, about two seconds.
                const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
                if (n > 0 && std::string(exe, static_cast<std::size_t>(n)) == fake) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return false;
        }());
        const std::string target = c.configDir + "/doublecmd.xml";
        CreateDirs(c.configDir);
        // The configuration is written only once the process is seen running, so the check meets a
        // live process and a real file.
        ASSERT_TRUE(WriteFileAtomic(target, kConfig));
        const TRegisterResult r = RegisterWithDoubleCommander(c.configDir, kEntry, false);
        EXPECT_EQ(r.ok, !c.refused) << r.message;
        if (c.refused) {
            EXPECT_NE(r.message.find("running"), std::string::npos) << r.message;
            EXPECT_EQ(test::Slurp(target), kConfig);
            EXPECT_TRUE(Backups(c.configDir).empty());
        }
        ::kill(pid, SIGKILL);
        test::WaitExit(pid, 5000);
    }
}

} // namespace
} // namespace qv
