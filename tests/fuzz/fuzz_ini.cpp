// The ini reader and writer on arbitrary bytes: reads of sections, keys and integers never crash,
// every key a section lists is found again by its name, and a key written into the first section
// reads back while the file keeps its sections.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Reads go through an anonymous memory file; the write needs a folder beside its file.
    static qvfuzz::MemFile memFile;
    const std::string& file = memFile.Put(data, size);
    // Every look-up parses the file again, so a few of them a run keep the work linear in the
    // input's size; which keys they meet is the input's choice.
    int lookups = 6;
    const std::vector<std::string> sections = qv::ini::SectionNames(file);
    for (std::size_t s = 0; s < sections.size() && lookups > 0; ++s) {
        for (const auto& [k, v] : qv::ini::ReadSection(file, sections[s])) {
            if (--lookups < 0) break;
            const std::optional<std::string> value = qv::ini::ReadValue(file, sections[s], k);
            if (!value) std::abort();
            (void)qv::ini::ProfileInt(*value);
            (void)v;
        }
    }
    if (!sections.empty()) (void)qv::ini::ReadInt(file, sections.front(), "Volume", 7);

    static const std::string written = qvfuzz::ScratchDir() + "/fuzz.ini";
    qvfuzz::PutFile(written, data, size);
    const std::string section = sections.empty() ? std::string("Fuzz") : sections.front();
    if (!qv::ini::WriteString(written, section, "QvFuzzKey", " a value ")) std::abort();
    if (qv::ini::ReadValue(written, section, "QvFuzzKey") != "a value") std::abort();
    std::vector<std::string> after = qv::ini::SectionNames(written);
    if (sections.empty() && !after.empty() && after.back() == section) after.pop_back();
    if (after != sections) std::abort();
    return 0;
}
