// Interface language: every text the player shows, by numeric identifier. English texts are
// built in; the language file (Quorvista.lng beside the library, one section per language,
// lines "identifier=text") replaces any of them for the language named by LanguageName.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The current language: a section name of the language file ("default" normally names none,
// which gives the built-in texts). Empty until a full player starts.
// ProcessSettingsContext().LanguageName (SettingsContext.h).
extern std::string& LanguageName;

// The built-in English text of id ("Captin ID <id>" for an identifier without one).
std::string BuiltInText(int id);
// The text of id in the current language of the process (ProcessSettingsContext().LangText). Reads the
// language file at each call (a parsed copy is reused while the file is unchanged), so callers ask when a
// window is built or a message is shown, not per tick.
std::string LangText(int id);

// The languages the language file offers: its section names, in file order.
std::vector<std::string> LanguageSections(const std::string& languageFile);
std::vector<std::string> LanguageSections(); // the process's language file

// The media file types of the open dialog's filter list (not translated).
struct MediaFileType {
    std::string_view ext;
    std::string_view description;
};
const std::vector<MediaFileType>& MediaFileTypes();

// The filter list of the open-file dialog in the double-NUL-terminated form: pairs of
// "description\0pattern\0", ending in an extra "\0". 20 filters. The last two descriptions are
// interface texts (1101, 1102): text gives them, or the process's language.
std::string MediaOpenFilter(const std::function<std::string(int id)>& text);
std::string MediaOpenFilter();

} // namespace qv
