// The checks every write in the INFO tag editor tests ends with.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "AVITagTestSupport.h"
#include "mediainfo/AVITag.h"

namespace qv::test {

inline TINFO_tags Tags(std::initializer_list<std::pair<std::string_view, std::string>> items) {
    TINFO_tags t;
    for (const auto& [id, value] : items)
        t.items.at(static_cast<std::size_t>(InfoTagIndex(id))) = value;
    return t;
}

// Writes `tags` into `path` and checks: result Ok, the file still parses, the movie list is
// byte-identical at the same offset as in `original`, no journal is left, and reading back gives
// exactly the written items. Returns the new shape.
inline AviShape WriteAndCheck(const std::string& path, const std::string& original, const TINFO_tags& tags) {
    const AviShape before = ParseAvi(original);
    EXPECT_TRUE(before.valid) << before.problem;
    EXPECT_EQ(WriteAviInfoTags(path, tags), itOk);
    const AviShape after = ParseAvi(path);
    EXPECT_TRUE(after.valid) << after.problem;
    EXPECT_EQ(after.moviPos, before.moviPos);
    EXPECT_EQ(after.moviEnd, before.moviEnd);
    EXPECT_TRUE(SameRange(path, original, before.moviPos, before.moviEnd - before.moviPos));
    struct stat st;
    EXPECT_NE(::stat(AviTagJournalPath(path).c_str(), &st), 0) << "journal left behind";
    TINFO_tags back;
    EXPECT_EQ(ReadAviInfoTags(path, back), itOk);
    EXPECT_EQ(back.items, tags.items);
    return after;
}

} // namespace qv::test
