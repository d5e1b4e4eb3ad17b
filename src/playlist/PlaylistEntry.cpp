/*
 * Splits a stored entry line into path, title and length by looking for "|" from the right, and
 * builds such lines. Titles are escaped on the way in and unescaped on the way out through
 * IsEscapeAt, which knows only "%7C", "%7c" and "%25".
 */
#include "playlist/PlaylistEntry.h"

#include <array>

namespace qv {
namespace {

// The three fields as stored.
std::array<std::string_view, 3> Fields(std::string_view entry) {
    const std::size_t last = entry.rfind('|');
    // A line without "|" gives the whole line for all three fields.
    if (last == std::string_view::npos) return {entry, entry, entry};
    // The check on 0 is needed because last - 1 would wrap to npos and rfind would find the same
    // "|" again. "|x" gives path "" and "x" for title and length.
    const std::size_t before = last == 0 ? std::string_view::npos : entry.rfind('|', last - 1);
    if (before == std::string_view::npos) {
        const std::string_view second = entry.substr(last + 1);
        return {entry.substr(0, last), second, second};
    }
    return {entry.substr(0, before), entry.substr(before + 1, last - before - 1), entry.substr(last + 1)};
}

bool IsEscapeAt(std::string_view text, std::size_t i) {
    if (i + 2 >= text.size() || text[i] != '%') return false;
    const std::string_view code = text.substr(i + 1, 2);
    return code == "7C" || code == "7c" || code == "25";
}

std::string EscapeTitle(std::string_view title) {
    std::string out;
    out.reserve(title.size());
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == '|')
            out += "%7C";
        else if (IsEscapeAt(title, i))
            out += "%25";
        else
            out += title[i];
    }
    return out;
}

std::string UnescapeTitle(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (IsEscapeAt(stored, i)) {
            // The first code character tells "%25" ('2') apart from "%7C" or "%7c".
            out += stored[i + 1] == '2' ? '%' : '|';
            i += 2;
        } else {
            out += stored[i];
        }
    }
    return out;
}

} // namespace

std::string_view EntryPath(std::string_view entry) {
    return Fields(entry)[0];
}

std::string EntryTitle(std::string_view entry) {
    return UnescapeTitle(Fields(entry)[1]);
}

std::string_view EntryLength(std::string_view entry) {
    return Fields(entry)[2];
}

std::string_view EntryField(std::string_view entry, int n) {
    // n is clamped: below 1 gives the path, above 3 the length.
    return Fields(entry)[static_cast<std::size_t>(n < 1 ? 0 : n > 3 ? 2 : n - 1)];
}

EntryParts SplitEntry(std::string_view entry) {
    const auto f = Fields(entry);
    return EntryParts{f[0], UnescapeTitle(f[1]), f[2]};
}

std::string MakeEntry(std::string_view path, std::string_view title, std::string_view length) {
    std::string out;
    out.reserve(path.size() + title.size() + length.size() + 8);
    out.append(path).append("|").append(EscapeTitle(title)).append("|");
    const std::size_t lengthAt = out.size();
    out.append(length);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n' || (i >= lengthAt && out[i] == '|')) out[i] = ' ';
    return out;
}

} // namespace qv
