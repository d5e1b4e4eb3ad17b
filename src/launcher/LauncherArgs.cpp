/*
 * Turns the launcher's parameters into one of four forms: help, restore with its two numbers, a
 * file name made absolute, or no parameters at all. The restore numbers go through LeadingNumber,
 * which stops at the first non-digit and reports int64 overflow.
 */
#include "launcher/LauncherArgs.h"

#include <limits>

#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

// The leading number of text, or false when it does not fit an int64.
bool LeadingNumber(std::string_view text, std::int64_t& out) {
    out = 0;
    std::size_t i = 0;
    bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int d = text[i] - '0';
        // Accumulated as a negative number: its range reaches the int64 minimum.
        if (v < (std::numeric_limits<std::int64_t>::min() + d) / 10) return false;
        v = v * 10 - d;
    }
    if (!negative) {
        // Only a value with a leading minus may equal INT64_MIN; without the minus it does not
        // fit.
        if (v == std::numeric_limits<std::int64_t>::min()) return false;
        v = -v;
    }
    out = v;
    return true;
}

} // namespace

std::int32_t ParseRestoreItem(std::string_view text) {
    std::int64_t v = 0;
    if (!LeadingNumber(text, v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return 0;
    // Any negative item collapses to -1, and values beyond int32 read as 0.
    return v < 0 ? -1 : static_cast<std::int32_t>(v);
}

std::int64_t ParseRestorePosition(std::string_view text) {
    std::int64_t v = 0;
    if (!LeadingNumber(text, v)) return 0;
    return v < 0 ? 0 : v;
}

std::string MakeAbsolute(std::string_view name, std::string_view cwd) {
    // An empty name is returned unchanged, not joined to cwd.
    if (name.empty() || name.front() == '/') return std::string(name);
    return JoinPath(cwd, name);
}

TLauncherArgs ParseLauncherArgs(const std::vector<std::string>& params, std::string_view cwd) {
    TLauncherArgs a;
    a.count = params.size();
    if (params.empty()) return a;
    const std::string& first = params[0];
    // Help only when it is the sole parameter; "-h" with more parameters is read as a file name.
    if (params.size() == 1 && (first == "-h" || first == "--help")) {
        a.form = TLauncherArgs::TForm::Help;
        return a;
    }
    // "restore" alone has no item, so it falls through to the file form.
    if (params.size() >= 2 && AsciiIEquals(first, "RESTORE")) {
        a.form = TLauncherArgs::TForm::Restore;
        a.itemIndex = ParseRestoreItem(params[1]);
        a.position = params.size() >= 3 ? ParseRestorePosition(params[2]) : 0;
        return a;
    }
    a.form = TLauncherArgs::TForm::File;
    a.given = first;
    a.name = MakeAbsolute(first, cwd);
    return a;
}

} // namespace qv
