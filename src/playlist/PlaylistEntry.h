// A playlist entry is one text line of three fields separated by "|": the file path, the title and
// the length (whole seconds, or "none"). A "|" inside a path or a title is not escaped (files of
// earlier versions are read the same way), so it shifts the fields; reading such a line is safe,
// it only shows the wrong title or length.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Field n (1-based) of an entry, split like ExtractField on "|": an entry with fewer fields gives
// its last field.
std::string_view EntryField(std::string_view entry, int n);

struct EntryParts {
    std::string_view path, title, length;
};
EntryParts SplitEntry(std::string_view entry);

// path|title|length. Line breaks inside the fields become spaces: an entry is always one line.
std::string MakeEntry(std::string_view path, std::string_view title, std::string_view length);

} // namespace qv
