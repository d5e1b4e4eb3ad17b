// The desktop's MIME database (shared-mime-info's globs2 and aliases), for the tests that check
// the MIME types our desktop entries list against the files the programs take.
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qv::test {

// The desktop's MIME database: the globs of each type and the aliases of the types.
struct MimeDatabase {
    std::map<std::string, std::vector<std::string>> globs;
    std::map<std::string, std::string> aliases;

    bool Load(const std::string& dir) {
        std::ifstream globsFile(dir + "/globs2"), aliasFile(dir + "/aliases");
        if (!globsFile || !aliasFile) return false;
        for (std::string line; std::getline(globsFile, line);) {
            if (line.empty() || line[0] == '#') continue;
            const std::size_t a = line.find(':'), b = line.find(':', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            const std::size_t end = line.find(':', b + 1);
            globs[line.substr(a + 1, b - a - 1)].push_back(line.substr(b + 1, end - b - 1));
        }
        for (std::string alias, type; aliasFile >> alias >> type;)
            aliases[alias] = type;
        return true;
    }
    std::string Canonical(const std::string& type) const {
        const auto it = aliases.find(type);
        return it == aliases.end() ? type : it->second;
    }
    // The extensions of a type's plain "*.ext" globs.
    std::vector<std::string> Extensions(const std::string& type) const {
        std::vector<std::string> exts;
        const auto it = globs.find(Canonical(type));
        if (it != globs.end())
            for (const std::string& g : it->second)
                if (g.rfind("*.", 0) == 0 && g.find_first_of("[]*?", 2) == std::string::npos)
                    exts.push_back(g.substr(2));
        return exts;
    }
};

// The MIME types an entry file lists on its "MimeType=" line, canonical.
inline std::vector<std::string> ListedMimeTypes(const std::string& entryFile, const MimeDatabase& mime) {
    std::ifstream entry(entryFile);
    std::vector<std::string> listed;
    for (std::string line; std::getline(entry, line);)
        if (line.rfind("MimeType=", 0) == 0) {
            std::size_t start = 9;
            while (start < line.size()) {
                std::size_t end = line.find(';', start);
                if (end == std::string::npos) end = line.size();
                if (end > start) listed.push_back(mime.Canonical(line.substr(start, end - start)));
                start = end + 1;
            }
        }
    return listed;
}

} // namespace qv::test
