/*
 * Tests of the interface texts: the built-in English texts and their fallback for unknown ids, the
 * sections of Quorvista.lng and how a section overrides, empties or falls back per id, and the
 * open-file filter built from the media types. The language file is read from the plug-in folder
 * that ConfigWorld sets up, and LanguageName selects the section.
 */
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "config/LangTexts.h"
#include "config/Language.h"

namespace qv {
namespace {

using Language = test::ConfigWorld;

TEST_F(Language, BuiltInTexts) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {10, "Exit"},
        {301, "Play "},
        {2102, "Playlist empty"},
        {4105, "samplerate"},
        {4124, "software"},
        {4125, "Captin ID 4125"},
        {5, "Captin ID 5"},
        {1103, "Show playlist"},
        {111, "Show playlist"},
        {8705, "Minimal info for network files only "},
        {3012, "Crete rendering window"},
    };
    // An id with no built-in text yields "Captin ID" followed by the id, as for 4125 and 5.
    for (const Case& c : cases)
        EXPECT_EQ(LangText(c.id), c.text) << c.id;
    EXPECT_EQ(BuiltInLangTexts().size() + MaskFieldNames().size(), 280u);
}

TEST_F(Language, TheLanguageFileOverridesEmptiesAndFallsBack) {
    dir.write("plugins/quorvista/Quorvista.lng",
              "[Deutsch]\n10=Beenden\n2102=\n8101=Standard\n301=\"Spielen \"\n"
              "[Other]\n11=Anders\n");
    LanguageName = "Deutsch";
    EXPECT_EQ(LangText(10), "Beenden");
    EXPECT_EQ(LangText(2102), "");   // present and empty: empty, not the built-in text
    EXPECT_EQ(LangText(11), "Open"); // missing key: built-in
    EXPECT_EQ(LangText(8101), "Standard");
    EXPECT_EQ(LangText(301), "Spielen "); // quoted to keep its trailing space
    EXPECT_EQ(LangText(8111), "Default"); // the same English text, translated separately
    EXPECT_EQ(LangText(4999), "Captin ID 4999");
    // "default" and the empty name both select the built-in texts even though the file is there.
    LanguageName = "default";
    EXPECT_EQ(LangText(10), "Exit");
    LanguageName = "";
    EXPECT_EQ(LangText(11), "Open");
    // Sections are listed in the order the file has them.
    EXPECT_EQ(LanguageSections(), (std::vector<std::string>{"Deutsch", "Other"}));
}

TEST_F(Language, OpenFilterListsEveryTypeThenAllSupportedAndAllFiles) {
    std::string f = MediaOpenFilter();
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Only parts closed by a NUL are collected; text after the last NUL would be dropped.
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i] == '\0') {
            parts.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    ASSERT_EQ(parts.size(), 41u); // 20 filters of two parts, then the closing empty part
    EXPECT_EQ(parts[0], "Audio-video interleaved (AVI)");
    EXPECT_EQ(parts[1], "*.AVI");
    EXPECT_EQ(parts[35], "*.CRV");
    EXPECT_EQ(parts[36], "All supported");
    EXPECT_EQ(parts[37], "*.AVI;*.MP3;*.WAV;*.OGG;*.KAR;*.MID;*.ASF");
    EXPECT_EQ(parts[38], "All files (*.*)");
    EXPECT_EQ(parts[39], "*.*");
    EXPECT_EQ(parts[40], "");
    // The filter ends with two NULs: one closes "*.*" and one closes the empty final part.
    EXPECT_EQ(f.substr(f.size() - 2), std::string("\0\0", 2));
}

} // namespace
} // namespace qv
