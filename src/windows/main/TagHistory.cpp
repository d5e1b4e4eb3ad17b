/*
 * Keeps each tag field's recent values in memory, capped at kMaxValues, and updates them through
 * the AVITag helpers that read and write the history file.
 */
#include "windows/main/TagHistory.h"

namespace qv {

void TagHistory::Load() {
    for (int i = 0; i < kInfoTagCount; ++i) {
        std::vector<std::string> list = LoadInfoTagHistory(i);
        // A longer list from the file is cut to its first 20 values.
        if (list.size() > kMaxValues) list.resize(kMaxValues);
        lists_[static_cast<std::size_t>(i)] = std::move(list);
    }
}

const std::vector<std::string>& TagHistory::Values(int index) const {
    static const std::vector<std::string> none;
    // Any index out of range gets one shared empty list instead of failing.
    return index >= 0 && index < kInfoTagCount ? lists_[static_cast<std::size_t>(index)] : none;
}

bool TagHistory::Remember(int index, const std::string& value) {
    if (index < 0 || index >= kInfoTagCount) return false;
    std::vector<std::string>& list = lists_[static_cast<std::size_t>(index)];
    if (!RememberInfoTagValue(index, list, value)) return false;
    // Adding a value can push the list to 21, so the oldest is dropped.
    if (list.size() > kMaxValues) list.resize(kMaxValues);
    return true;
}

} // namespace qv
