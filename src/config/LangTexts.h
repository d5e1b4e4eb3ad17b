// The table of built-in English texts (one place for all of them).
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace qv {

struct BuiltInLangText {
    int id;
    std::string_view text;
};

// Sorted by identifier.
const std::vector<BuiltInLangText>& BuiltInLangTexts();

// The 25 field names of the information mask (texts 4100..4124).
const std::array<std::string_view, 25>& MaskFieldNames();
inline constexpr int kMaskFieldTextBase = 4100;

} // namespace qv
