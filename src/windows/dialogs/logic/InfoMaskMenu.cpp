/*
 * Builds the information-mask menu and maps each item's tag to the text that item inserts. Tags 0
 * to kFieldCount − 1 are the fields, and kEnterTag, one past them, is the line separator.
 */
#include "windows/dialogs/logic/InfoMaskMenu.h"

#include <array>
#include <type_traits>

#include "config/LangTexts.h"

namespace qv {
namespace {

// The field count is the size of the array MaskFieldNames returns, so the menu follows that table.
constexpr int kFieldCount =
    static_cast<int>(std::tuple_size_v<std::remove_cvref_t<decltype(MaskFieldNames())>>);
constexpr int kEnterTag = kFieldCount;

} // namespace

std::vector<TMaskMenuItem> MaskMenuItems(const TSettingsContext& settings) {
    std::vector<TMaskMenuItem> items;
    for (int i = 0; i < kFieldCount; ++i)
        items.push_back({settings.LangText(kMaskFieldTextBase + i) + "\t:" + MaskMenuInsert(i), i});
    items.push_back({std::string("ENTER\t:") + kMaskLineSeparator, kEnterTag});
    return items;
}

std::string MaskMenuInsert(int tag) {
    if (tag == kEnterTag) return std::string(1, kMaskLineSeparator);
    // Negative tags and tags past kEnterTag insert nothing.
    if (tag < 0 || tag > kEnterTag) return {};
    return "[" + std::string(MaskFieldNames()[static_cast<std::size_t>(tag)]) + "]";
}

} // namespace qv
