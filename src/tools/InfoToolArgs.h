// Command line of quorvista-info. The options are rows of one table, so another front (for
// example the AVI INFO tags) is one more row and one more mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

enum class InfoOutput { Summary, Mask, Json, Raw };

struct InfoToolOptions {
    InfoOutput output = InfoOutput::Summary;
    std::string mask;        // --mask; empty: the default mask
    bool labels = false;     // --labels: the labelled mode of the mask
    bool fast = false;       // --fast: the collector's fast mode
    bool noFallback = false; // --no-fallback: the format readers only
    bool recursive = false;  // -r: walk folders with the media search rule
    bool help = false;
    std::vector<std::string> files;
};

// Parses argv[1..]; false with error set to the reason on a bad command line. --help (-h) sets
// help and needs no file.
bool ParseInfoToolArgs(const std::vector<std::string>& args, InfoToolOptions& options, std::string& error);

// The usage text, built from the option table.
std::string InfoToolUsage();

} // namespace qv
