// The recent values of the tag editor's drop-down fields, kept in the side file tag_avi.cfg of
// the settings folder: one section per field named by the field in upper case (ED_GENRE ...),
// keys "0".."19", the most recent first. A value is listed once (letter case ignored), and the
// 21st distinct value pushes the oldest out, in the file and in the field's list alike.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mediainfo/AVITag.h"

namespace qv {

class TagHistory {
public:
    static constexpr std::size_t kMaxValues = 20;

    // Reads the lists of every field that keeps one; a missing file leaves them empty.
    void Load();
    // The list of field `index` (empty for a field without one).
    const std::vector<std::string>& Values(int index) const;
    // Puts value on top of the field's list and writes the list; false (nothing changes) when the
    // value is empty or listed already, or the field keeps no list.
    bool Remember(int index, const std::string& value);

private:
    std::array<std::vector<std::string>, kInfoTagCount> lists_;
};

} // namespace qv
