// make-language-file FILE: the language file shipped beside the plug-in, with the built-in
// English texts as its one section. It is the form a translation starts from (copy the section
// under the new language's name and translate the texts); the section also puts "English" in
// the player's language menu.
#include <cstdio>
#include <map>
#include <string>

#include "config/LangTexts.h"
#include "platform/FileSys.h"

namespace {

// A text with spaces at an end (or in quotes already) is written in quotes, which the reader
// takes off, so that the spaces stay.
std::string Value(std::string_view text) {
    const bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '"' ||
                                         text.front() == '\'');
    return quote ? "\"" + std::string(text) + "\"" : std::string(text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-language-file FILE\n");
        return 2;
    }
    std::string out = "; Quorvista's interface texts. Each section is a language of the player's language menu;\n"
                      "; its lines are identifier=text. A text missing from a section keeps its English text.\n"
                      "[English]\n";
    std::map<int, std::string_view> texts;
    for (const qv::BuiltInLangText& t : qv::BuiltInLangTexts())
        texts[t.id] = t.text;
    for (std::size_t i = 0; i < qv::MaskFieldNames().size(); ++i)
        texts[qv::kMaskFieldTextBase + static_cast<int>(i)] = qv::MaskFieldNames()[i];
    for (const auto& [id, text] : texts)
        out += std::to_string(id) + "=" + Value(text) + "\n";
    std::string error;
    if (!qv::WriteFileAtomic(argv[1], out, &error)) {
        std::fprintf(stderr, "make-language-file: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
