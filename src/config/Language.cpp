/*
 * Resolves interface texts by numeric identifier and builds the open-file dialog's filter list. A
 * built-in text comes from one of two places: ids 4100 to 4124 index the array of mask field names
 * directly, and every other id is looked up in the sorted built-in table. LangText hands
 * translation to the process's settings context, which reads the language file and falls back to
 * BuiltInText. The filter list joins the fixed media-type table with two entries whose
 * descriptions are translated.
 */
#include "config/Language.h"

#include <algorithm>

#include "config/APIIni.h"
#include "config/LangTexts.h"
#include "config/PluginSettPath.h"
#include "config/SettingsContext.h"
#include "platform/IniFile.h"

namespace qv {

std::string BuiltInText(int id) {
    const auto& names = MaskFieldNames();
    // The upper bound comes from the array's size, so the index stays in range: id 4103 gives
    // names[3], while 4125 falls through to the table.
    if (id >= kMaskFieldTextBase && id < kMaskFieldTextBase + static_cast<int>(names.size()))
        return std::string(names[static_cast<std::size_t>(id - kMaskFieldTextBase)]);
    const auto& table = BuiltInLangTexts();
    // lower_bound needs the table sorted by id; it yields the first entry whose id is not less
    // than the one asked for, so the equality test below turns a gap into the fallback.
    auto it = std::lower_bound(table.begin(), table.end(), id,
                               [](const BuiltInLangText& e, int v) { return e.id < v; });
    if (it != table.end() && it->id == id) return std::string(it->text);
    return "Captin ID " + std::to_string(id);
}

std::string LangText(int id) {
    return ProcessSettingsContext().LangText(id);
}

std::vector<std::string> LanguageSections(const std::string& languageFile) {
    std::vector<std::string> out;
    for (std::string& name : ini::SectionNames(languageFile))
        if (!name.empty()) out.push_back(std::move(name));
    return out;
}

std::vector<std::string> LanguageSections() {
    return LanguageSections(LanguageFile);
}

const std::vector<MediaFileType>& MediaFileTypes() {
    static const std::vector<MediaFileType> table = {
        {"AVI", "Audio-video interleaved"},
        {"MPG", "Motion picture group"},
        {"MPEG", "Motion picture experts group"},
        {"DAT", "MPEG movie on VCD or SVCD"},
        {"ASF", "Advanced streaming format"},
        {"MP1", "Audio MPEG1 Layer-1"},
        {"MP2", "Audio MPEG1 Layer-2"},
        {"MP3", "Audio MPEG1 Layer-3"},
        {"WAV", "Windows wave PCM audio"},
        {"WMA", "WMA=Windows media audio"},
        {"OGG", "OGG files"},
        {"MID", "MIDI files"},
        {"KAR", "Karaoke (MIDI) files"},
        {"M3U", "WinAmp Playlist"},
        {"PLS", "PLS=WinAmp Playlist"},
        {"LAP", "Light Alloy Playlist"},
        {"MPL", "Tessmark Playlist"},
        {"CRV", "Corvane Playlist"},
    };
    return table;
}

std::string MediaOpenFilter() {
    return MediaOpenFilter([](int id) { return LangText(id); });
}

std::string MediaOpenFilter(const std::function<std::string(int id)>& text) {
    using namespace std::string_literals;
    std::string out;
    for (const MediaFileType& t : MediaFileTypes()) {
        // Descriptions of zero or one character are skipped.
        if (t.description.size() <= 1) continue;
        // Each type adds a pair such as "Audio MPEG1 Layer-3 (MP3)\0*.MP3\0"; the '\0' characters
        // are appended as real NULs.
        out += std::string(t.description) + " (" + std::string(t.ext) + ")" + '\0' + "*." +
               std::string(t.ext) + '\0';
    }
    out += text(1101) + '\0' + "*.AVI;*.MP3;*.WAV;*.OGG;*.KAR;*.MID;*.ASF" + '\0';
    // The final '\0', after the pair's own terminator, ends the list with the double NUL.
    out += text(1102) + " (*.*)"s + '\0' + "*.*"s + '\0' + '\0';
    return out;
}

} // namespace qv
