/*
 * Edits Double Commander's doublecmd.xml through Qt's DOM and guards the file on disk while doing
 * so. RegisterWithDoubleCommander sets the order of the steps. First, DoubleCommandersUsing scans
 * /proc for this user's doublecmd processes whose configuration folder, worked out by ConfigDirOf
 * from their command line, environment and working folder, matches configDir. Then the old text
 * goes through RewriteDoubleCmdConfig; an identical result writes nothing. Otherwise WriteBackup
 * stores the old text under a fresh name before WriteFileAtomic replaces the file, and a missing
 * file is built by NewDoubleCmdConfig, which runs the same rewrite on an empty document.
 */
#include "tools/DoubleCmdConfig.h"

#include <QDomDocument>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/EnvDirs.h"
#include "platform/FileHandle.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QDomElement TextElement(QDomDocument& doc, const QString& name, const std::string& text) {
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(Q(text)));
    return e;
}

QDomElement EntryElement(QDomDocument& doc, const TWlxEntry& entry) {
    QDomElement e = doc.createElement(QStringLiteral("WlxPlugin"));
    e.setAttribute(QStringLiteral("Enabled"), QStringLiteral("True"));
    e.appendChild(TextElement(doc, QStringLiteral("Name"), entry.name));
    e.appendChild(TextElement(doc, QStringLiteral("Path"), entry.path));
    e.appendChild(TextElement(doc, QStringLiteral("DetectString"), entry.detectString));
    return e;
}

// Returns the first child of that name, or appends a new empty one at the end, so the path exists
// after the call whatever the file held.
QDomElement ChildElement(QDomDocument& doc, QDomElement& parent, const QString& name) {
    QDomElement e = parent.firstChildElement(name);
    if (e.isNull()) e = parent.appendChild(doc.createElement(name)).toElement();
    return e;
}

std::string Trimmed(const QString& s) {
    return s.trimmed().toStdString();
}

// The text of a file in /proc (NULs kept), "" when it cannot be read.
std::string ProcFile(const std::string& path) {
    return ReadWholeFile(path).value_or(std::string());
}

// Each NUL ends a part, and a trailing NUL adds no empty part, but two NULs in a row do:
// "a\0\0b\0" gives "a", "", "b".
std::vector<std::string> NulSeparated(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// realpath only succeeds for a path that exists. For one that does not, LexicallyNormal's form
// with trailing slashes cut is used, so "/x/y/" and "/x/y" still compare equal.
std::string Canonical(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    std::string normal = LexicallyNormal(path);
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

// The configuration folder of a running Double Commander: its --config-dir (relative to its
// working folder), else the default under its own environment.
std::string ConfigDirOf(const std::string& proc) {
    const std::vector<std::string> args = NulSeparated(ProcFile(proc + "/cmdline"));
    std::string dir;
    // args[0], the program, is skipped. When --config-dir appears more than once, the last one
    // wins, in either the joined form (13 characters of prefix cut) or the separate-argument form.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--config-dir=", 0) == 0) dir = a.substr(13);
        else if (a == "--config-dir" && i + 1 < args.size()) dir = args[i + 1];
    }
    if (dir.empty()) {
        std::string home, xdg;
        for (const std::string& v : NulSeparated(ProcFile(proc + "/environ"))) {
            if (v.rfind("HOME=", 0) == 0) home = v.substr(5);
            if (v.rfind("XDG_CONFIG_HOME=", 0) == 0) xdg = v.substr(16);
        }
        // HOME and XDG_CONFIG_HOME come from the other process's environment, not this one's. An
        // empty or relative XDG_CONFIG_HOME falls back to HOME/.config.
        const std::string base = !xdg.empty() && xdg[0] == '/' ? xdg : JoinPath(home, ".config");
        return JoinPath(base, "doublecmd");
    }
    // A relative folder is joined to the process's working folder, read through its cwd link. When
    // that link cannot be read, "" is returned, which DoubleCommandersUsing counts as no match.
    if (dir[0] != '/') {
        char cwd[PATH_MAX];
        const ssize_t n = ::readlink((proc + "/cwd").c_str(), cwd, sizeof cwd - 1);
        if (n <= 0) return {};
        dir = JoinPath(std::string(cwd, static_cast<std::size_t>(n)), dir);
    }
    return dir;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char buf[32];
    // Local time to the second: eight date digits, a dash and six time digits, 15 characters in
    // all.
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Writes the backup under a name no other file has (O_EXCL): an older backup is never replaced.
bool WriteBackup(const std::string& file, const std::string& content, std::string& backup, std::string& why) {
    const std::string base = file + ".quorvista-" + TimeStamp();
    // Up to 100 names are tried: the bare timestamp, then suffixes -1 to -99, so two runs in the
    // same second still get separate backups.
    for (int n = 0; n < 100; ++n) {
        backup = base + (n == 0 ? std::string() : "-" + std::to_string(n)) + ".bak";
        FileHandle fd(::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd) {
            // Only an existing name moves on to the next suffix; any other failure to open ends
            // the attempt.
            if (errno == EEXIST) continue;
            why = backup + ": cannot be written";
            return false;
        }
        // The data is synced and the descriptor closed before success is reported; a partly
        // written backup is unlinked.
        if (!WriteAll(fd.get(), content) || ::fsync(fd.get()) != 0 || !fd.close()) {
            why = backup + ": cannot be written";
            ::unlink(backup.c_str());
            return false;
        }
        return true;
    }
    why = "no free name for a backup of " + file;
    return false;
}

} // namespace

bool RewriteDoubleCmdConfig(const std::string& xml, const TWlxEntry& entry, bool remove, std::string& out,
                            std::string* error) {
    QDomDocument doc;
    QString why;
    int line = 0, column = 0;
    // Parses without namespace processing; on failure, out is left untouched and only the first
    // error's line goes into the message.
    if (!doc.setContent(Q(xml), false, &why, &line, &column)) {
        if (error) *error = "not well-formed XML (line " + std::to_string(line) + ": " + why.toStdString() + ")";
        return false;
    }
    QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("doublecmd")) {
        if (error) *error = "not a Double Commander configuration (its root element is <" +
                            root.tagName().toStdString() + ">)";
        return false;
    }
    QDomElement plugins = ChildElement(doc, root, QStringLiteral("Plugins"));
    QDomElement wlx = ChildElement(doc, plugins, QStringLiteral("WlxPlugins"));
    const std::string ownName(NamePart(entry.path));
    // The next sibling is taken before e can be removed. Entries match on their trimmed Path text:
    // the same full path, or the same file name in another folder. When entry.path has no name
    // part, only an exact path match removes an entry.
    for (QDomElement e = wlx.firstChildElement(QStringLiteral("WlxPlugin")); !e.isNull();) {
        QDomElement next = e.nextSiblingElement(QStringLiteral("WlxPlugin"));
        const std::string path = Trimmed(e.firstChildElement(QStringLiteral("Path")).text());
        if (path == entry.path || (!ownName.empty() && NamePart(path) == ownName)) wlx.removeChild(e);
        e = next;
    }
    // Inserted before every other child, text nodes included, so it is first in list order.
    if (!remove) wlx.insertBefore(EntryElement(doc, entry), wlx.firstChild());
    // Serialised with an indent of two spaces per level.
    out = doc.toString(2).toStdString();
    // The declaration as Double Commander writes it (the DOM writes it with single quotes).
    if (out.rfind("<?xml", 0) == 0) {
        const std::size_t end = out.find("?>");
        // Everything up to and including the first ?> is replaced, so any attributes of the old
        // declaration are dropped.
        if (end != std::string::npos) out.replace(0, end + 2, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    }
    return true;
}

std::string NewDoubleCmdConfig(const TWlxEntry& entry) {
    const std::string empty = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<doublecmd/>\n";
    std::string out;
    // This fixed text is well-formed and has the <doublecmd> root the rewrite requires, so the
    // rewrite adds the Plugins and WlxPlugins elements and the entry.
    RewriteDoubleCmdConfig(empty, entry, false, out, nullptr);
    return out;
}

std::string DefaultDoubleCmdConfigDir() {
    return JoinPath(XdgConfigHome(), "doublecmd");
}

std::vector<int> DoubleCommandersUsing(const std::string& configDir) {
    std::vector<int> found;
    const std::string wanted = Canonical(configDir);
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (dirent* d = ::readdir(proc)) {
        const std::string name = d->d_name;
        // Only all-digit names under /proc are processes; the same test makes the stoi below get a
        // plain process id.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string dir = "/proc/" + name;
        struct stat st {};
        // Only processes owned by the effective user are considered.
        if (::stat(dir.c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        char exe[PATH_MAX];
        const ssize_t n = ::readlink((dir + "/exe").c_str(), exe, sizeof exe - 1);
        if (n <= 0) continue;
        std::string exePath(exe, static_cast<std::size_t>(n));
        const std::string deleted = " (deleted)";
        // A binary replaced after the process started reads back with " (deleted)" appended; the
        // suffix is cut so the name test still sees doublecmd.
        if (exePath.size() > deleted.size() && exePath.compare(exePath.size() - deleted.size(), deleted.size(), deleted) == 0)
            exePath.resize(exePath.size() - deleted.size());
        if (NamePart(exePath) != "doublecmd") continue;
        const std::string used = ConfigDirOf(dir);
        if (!used.empty() && Canonical(used) == wanted) found.push_back(std::stoi(name));
    }
    ::closedir(proc);
    return found;
}

TRegisterResult RegisterWithDoubleCommander(const std::string& configDir, const TWlxEntry& entry, bool remove) {
    TRegisterResult result;
    const std::string file = JoinPath(configDir, "doublecmd.xml");
    const std::vector<int> running = DoubleCommandersUsing(configDir);
    // Any match stops the job before the file is read; the message names only the first process
    // id.
    if (!running.empty()) {
        result.message = "Double Commander is running with " + configDir + " (process " +
                         std::to_string(running.front()) +
                         "); close it first: it writes its configuration back when it exits";
        return result;
    }
    std::string text;
    const bool exists = FileExists(file);
    if (exists) {
        std::optional<std::string> old = ReadWholeFile(file);
        if (!old) {
            result.message = file + ": cannot be read";
            return result;
        }
        std::string why;
        if (!RewriteDoubleCmdConfig(*old, entry, remove, text, &why)) {
            result.message = file + ": " + why + "; nothing was changed";
            return result;
        }
        // An identical rewrite (entry already first, same fields, same layout) skips both the
        // backup and the write, and still counts as success.
        if (text == *old) {
            result.ok = true;
            result.message = file + " already says so; nothing was changed";
            return result;
        }
        // The backup must exist before the file is replaced; if it cannot be made, the original
        // stays as it was.
        if (!WriteBackup(file, *old, result.backup, why)) {
            result.message = why + "; nothing was changed";
            return result;
        }
    } else {
        // Removing from a missing file succeeds without creating the folder or the file.
        if (remove) {
            result.ok = true;
            result.message = file + " does not exist; nothing to remove";
            return result;
        }
        if (!CreateDirs(configDir)) {
            result.message = configDir + ": cannot be created";
            return result;
        }
        text = NewDoubleCmdConfig(entry);
    }
    std::string why;
    // On a failed write, result.backup still names the backup that was made, although ok stays
    // false.
    if (!WriteFileAtomic(file, text, &why)) {
        result.message = file + ": " + why;
        return result;
    }
    result.ok = true;
    // The message names the backup only when one was made, which never happens for a new file.
    result.message = std::string(remove ? "removed the plug-in from " : "registered ") +
                     (remove ? file : entry.path + " in " + file) +
                     (result.backup.empty() ? std::string() : "; the earlier file is " + result.backup);
    return result;
}

} // namespace qv
