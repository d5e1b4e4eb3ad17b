// The menu of the settings dialog's "+" buttons beside the two information masks: one item per
// information field, which appends the field's mask name in brackets to the mask, and "ENTER",
// which appends the masks' line separator (Enter typed in a mask field does the same).
#pragma once

#include <string>
#include <vector>

#include "config/SettingsContext.h"

namespace qv {

inline constexpr char kMaskLineSeparator = '|';

struct TMaskMenuItem {
    std::string Caption; // the field's interface text, a tab and what the item appends
    int Tag;             // 0..24 a field, 25 the line separator
};

// The 26 items in menu order, captions in the interface language of settings.
std::vector<TMaskMenuItem> MaskMenuItems(const TSettingsContext& settings);

// What the item with this tag appends to a mask ("" for a tag the menu does not have).
std::string MaskMenuInsert(int tag);

} // namespace qv
