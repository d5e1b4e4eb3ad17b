/*
 * Parses the information tool's command line against one table of option rows, each holding a
 * name, an optional value name, a help text, an apply function and an optional short form; the
 * same table builds the usage text. ParseInfoToolArgs separates options from file names, finds the
 * matching row, takes the value inline after '=' or from the next argument, then calls apply,
 * which fills InfoToolOptions or refuses with an error. --mask, --json and --raw all choose the
 * output form through SetOutput, so they cannot be combined.
 */
#include "tools/InfoToolArgs.h"

#include <algorithm>
#include <functional>

namespace qv {
namespace {

struct OptionSpec {
    const char* name;
    const char* value; // name of the value it takes, or null
    const char* help;
    // Returns false with the third argument set to the reason to reject the command line.
    std::function<bool(InfoToolOptions&, const std::string&, std::string&)> apply;
    const char* shortName = nullptr; // a one-letter form, or null
};

bool SetOutput(InfoToolOptions& o, InfoOutput out, std::string& error) {
    // A choice may replace Summary or repeat itself: "--json --json" passes, "--json --raw" fails.
    if (o.output != InfoOutput::Summary && o.output != out) {
        error = "--mask, --json and --raw exclude each other";
        return false;
    }
    o.output = out;
    return true;
}

const std::vector<OptionSpec>& Options() {
    // Built once, on the first call. The flag rows return the assigned true, so they never fail.
    static const std::vector<OptionSpec> table = {
        {"--mask", "TEXT", "expand an information mask instead of the summary line (empty: the default mask)",
         [](InfoToolOptions& o, const std::string& v, std::string& e) {
             o.mask = v;
             return SetOutput(o, InfoOutput::Mask, e);
         }},
        {"--labels", nullptr, "write the mask's fields with their labels",
         [](InfoToolOptions& o, const std::string&, std::string&) { return o.labels = true; }},
        {"--fast", nullptr, "skip the slow scans of the AVI reader",
         [](InfoToolOptions& o, const std::string&, std::string&) { return o.fast = true; }},
        {"--json", nullptr, "one JSON object per file with every field of the information record",
         [](InfoToolOptions& o, const std::string&, std::string& e) {
             return SetOutput(o, InfoOutput::Json, e);
         }},
        {"--raw", nullptr, "write the 1489-byte information record of one file to standard output",
         [](InfoToolOptions& o, const std::string&, std::string& e) {
             return SetOutput(o, InfoOutput::Raw, e);
         }},
        {"--no-fallback", nullptr, "use the format readers only, never the media framework",
         [](InfoToolOptions& o, const std::string&, std::string&) { return o.noFallback = true; }},
        {"-r", nullptr, "walk folders for media files",
         [](InfoToolOptions& o, const std::string&, std::string&) { return o.recursive = true; }},
        {"--help", nullptr, "show this text",
         [](InfoToolOptions& o, const std::string&, std::string&) { return o.help = true; }, "-h"},
    };
    return table;
}

} // namespace

bool ParseInfoToolArgs(const std::vector<std::string>& args, InfoToolOptions& options, std::string& error) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--", and for empty arguments, a lone "-" or anything not starting with '-', the
        // argument is a file, kept in order.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            options.files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = a, value;
        bool inlineValue = false;
        // Only long forms split, at the first '=': "--mask=a=b" gives the value "a=b"; "-h=x"
        // stays whole and is rejected as unknown.
        if (std::size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        const OptionSpec* option = nullptr;
        for (const OptionSpec& o : Options())
            if (name == o.name || (o.shortName && name == o.shortName)) option = &o;
        if (!option) {
            error = "unknown option " + a;
            return false;
        }
        // The next argument is taken even when it starts with '-': "--mask --json" sets the mask
        // to "--json". "--mask=" gives an empty mask, which means the default one.
        if (option->value && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = std::string(option->name) + " needs " + option->value;
                return false;
            }
            value = args[++i];
        } else if (!option->value && inlineValue) {
            error = std::string(option->name) + " takes no value";
            return false;
        }
        if (!option->apply(options, value, error)) return false;
    }
    // Checked after every argument, so -h anywhere lifts the need for a file.
    if (!options.help && options.files.empty()) {
        error = "no file given (the media files to describe)";
        return false;
    }
    return true;
}

std::string InfoToolUsage() {
    std::string s = "usage: quorvista-info [OPTION]... FILE...\n"
                    "Prints what is in media files: the summary line per file, or the chosen form.\n\n";
    for (const OptionSpec& o : Options()) {
        std::string head = std::string("  ") + (o.shortName ? std::string(o.shortName) + ", " : "") + o.name +
                           (o.value ? std::string(" ") + o.value : "");
        // Pads the heading to 22 columns, or two spaces past a longer one: "  --mask TEXT" is 13
        // characters and gets 9 spaces.
        head.resize(std::max<std::size_t>(head.size() + 2, 22), ' ');
        s += head + o.help + "\n";
    }
    // These lines are fixed text, not rows of the option table.
    s += "\nAVI INFO tags:\n"
         "  quorvista-info --avi-tags FILE                    the INFO items as ID=value lines\n"
         "  quorvista-info --set-avi-tag ID=VALUE ... FILE    change items (an empty VALUE removes one)\n";
    s += "\nThe exit status is 1 when any file could not be described, 2 on a bad command line.\n";
    return s;
}

} // namespace qv
