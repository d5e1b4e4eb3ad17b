#include "playlist/PlaylistEntry.h"

namespace qv {

std::string_view EntryField(std::string_view entry, int n) {
    std::string_view rest = entry;
    for (int i = 1; i < n; ++i) {
        std::size_t bar = rest.find('|');
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return rest.substr(0, rest.find('|'));
}

EntryParts SplitEntry(std::string_view entry) {
    return EntryParts{EntryField(entry, 1), EntryField(entry, 2), EntryField(entry, 3)};
}

std::string MakeEntry(std::string_view path, std::string_view title, std::string_view length) {
    std::string out;
    out.reserve(path.size() + title.size() + length.size() + 2);
    out.append(path).append("|").append(title).append("|").append(length);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

} // namespace qv
