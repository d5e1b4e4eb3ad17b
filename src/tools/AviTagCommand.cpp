/*
 * Turns the AVI tag options into either a read or a write of a file's INFO items, and maps the
 * result to an exit status. The read prints each non-empty item as ID=value, in InfoTagFields
 * order, through Escape. The write gathers the ID=VALUE changes, unescapes each value, and applies
 * all of them in one UpdateAviInfoTags call. Escape always doubles a backslash, so Unescape gives
 * back exactly what Escape took, and a printed line can be passed back in as a change.
 */
#include "tools/AviTagCommand.h"

#include <ostream>
#include <utility>

#include "mediainfo/AVITag.h"

namespace qv {
namespace {

constexpr const char* kUsage =
    "usage: --avi-tags FILE\n"
    "       --set-avi-tag ID=VALUE [[--set-avi-tag] ID=VALUE ...] FILE\n"
    "ID is one of the forty INFO identifiers (INAM, IART, ICMT ...); an empty VALUE\n"
    "removes the item. Backslash, line feed and carriage return are written \\\\, \\n, \\r.\n";

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// A backslash is kept as it is when it comes before anything other than n, r or a second
// backslash, or when it is the last character: the argument a\nb becomes a, line feed, b, while
// a\qb stays as typed.
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n' || n == 'r' || n == '\\') {
                out += n == 'n' ? '\n' : n == 'r' ? '\r' : '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

int Usage(std::ostream& err) {
    err << kUsage;
    return 2;
}

// The status is 1 for every code; the code only picks the message text.
int Failed(std::ostream& err, const std::string& file, int code) {
    err << file << ": " << InfoTagErrorText(code) << "\n";
    return 1;
}

} // namespace

bool IsAviTagCommand(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "--avi-tags" || args[0] == "--set-avi-tag");
}

int RunAviTagCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!IsAviTagCommand(args)) return Usage(err);
    const auto& fields = InfoTagFields();
    if (args[0] == "--avi-tags") {
        if (args.size() != 2) return Usage(err);
        TINFO_tags tags;
        const int rc = ReadAviInfoTags(args[1], tags);
        // A damaged structure still delivers the items that were found.
        if (rc == 0 || rc == 6)
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (!tags.items[i].empty()) out << fields[i].id << "=" << Escape(tags.items[i]) << "\n";
        // Items that were already printed do not change the outcome: any non-zero result still
        // ends with the message and status 1.
        return rc == 0 ? 0 : Failed(err, args[1], rc);
    }

    if (args.size() < 3) return Usage(err);
    const std::string& file = args.back();
    std::vector<std::pair<int, std::string>> changes;
    // args[0] is the option and the last argument is the file, so only the arguments between them
    // are read. Further --set-avi-tag words are skipped, so INAM=x IART=y after one option gives
    // the same two changes as each pair after its own option.
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--set-avi-tag") continue;
        const std::size_t eq = args[i].find('=');
        // Only the first = splits the argument, so a value may hold more of them. A missing = or
        // an unknown ID ends with usage before the file is touched.
        const int index = eq == std::string::npos ? -1 : InfoTagIndex(args[i].substr(0, eq));
        if (index < 0) {
            err << "unknown INFO item: " << args[i] << "\n";
            return Usage(err);
        }
        // Repeated IDs are all kept in order, so the later one is written last and its value
        // stays.
        changes.emplace_back(index, Unescape(args[i].substr(eq + 1)));
    }
    // Reached when every argument between the option and the file is itself --set-avi-tag.
    if (changes.empty()) return Usage(err);

    // One exclusive lock over the read and the write: a change that another run makes at the same
    // moment is kept, not overwritten with what this run read before it.
    const int rc = UpdateAviInfoTags(file, [&](TINFO_tags& tags) {
        for (const auto& [index, value] : changes)
            tags.items[static_cast<std::size_t>(index)] = value;
    });
    return rc ? Failed(err, file, rc) : 0;
}

} // namespace qv
