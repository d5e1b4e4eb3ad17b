// A playlist entry is one text line of three fields separated by "|": the file path, the title and
// the length (whole seconds, or "none").
//
// Linux file names may hold "|", and so may titles, so the fields are found from the right: the
// length is the text after the last "|" (a length never holds one), the title the text between
// the last two, and the path everything before them, "|" included. A title stores its "|" as
// "%7C" (and a "%" that would read as the start of "%7C" or "%25" as "%25"), so it never holds a
// raw "|". A line with fewer than two "|" is read as it always was: a missing field gives the
// last one that is there.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The path as stored (also the key entries are compared by).
std::string_view EntryPath(std::string_view entry);
// The title as it is shown and written to playlist files.
std::string EntryTitle(std::string_view entry);
std::string_view EntryLength(std::string_view entry);

// Field n (1 path, 2 title, 3 length) as stored in the line; the title still escaped.
std::string_view EntryField(std::string_view entry, int n);

struct EntryParts {
    std::string_view path;
    std::string title; // as shown
    std::string_view length;
};
EntryParts SplitEntry(std::string_view entry);

// path|title|length, the title escaped. Line breaks inside the fields become spaces (an entry is
// always one line), and so does a "|" in the length.
std::string MakeEntry(std::string_view path, std::string_view title, std::string_view length);

} // namespace qv
