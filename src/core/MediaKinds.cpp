/*
 * Answers questions about a file from its extension, using the rows of the extension table plus
 * the user's [FILEEXT] choices, and formats playback times. The questions are the viewer's kind,
 * its detect string, the preview test and the stream kind. Every lookup goes through MediaExtOf or
 * MediaExtOfDotted, so an unknown or missing extension gives no row and falls back to mkOther,
 * ekNone or false.
 */
#include "core/MediaKinds.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "config/PluginSettPath.h"
#include "platform/FileSys.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace qv {

std::string ExtractField(std::string_view text, std::string_view separator, int n) {
    if (n <= 0) return std::string(text);
    std::string_view rest = text;
    if (!separator.empty()) {
        // Skips n-1 separators; when they run out, the rest stays on the last field. E.g. "a,b,c"
        // with "," gives "b" for n 2 and "c" for n 5.
        for (int i = 1; i < n; ++i) {
            std::size_t at = rest.find(separator);
            if (at != std::string_view::npos) rest = rest.substr(at + separator.size());
        }
    }
    if (separator.empty()) return std::string(text);
    return std::string(rest.substr(0, rest.find(separator)));
}

TMediaKind MediaKindOf(std::string_view fileName) {
    const TMediaExtRow* row = MediaExtOf(fileName);
    return row ? row->kind : mkOther;
}

TMediaKind ListerMediaKind(const std::string& fileName) {
    // Checked first because a folder named like "Clips.AVI" would otherwise take the video kind.
    if (DirExists(fileName)) return mkOther;
    TMediaKind kind = MediaKindOf(fileName);
    if (kind != mkOther) return kind;
    // Only extensions of kind mkOther reach here: table rows such as MP4, which are on by default,
    // and names outside the table, which need their [FILEEXT] key set non-zero.
    return FileExtEnabled(UpperExt(fileName), SettingsFile) ? mkUserExt : mkOther;
}

std::string ListerDetectString(const std::string& settingsFile) {
    std::vector<std::string> exts;
    const auto add = [&exts](const std::string& ext) {
        if (!ext.empty() && std::find(exts.begin(), exts.end(), ext) == exts.end()) exts.push_back(ext);
    };
    for (const TMediaExtRow& row : kMediaExtensions)
        if (row.kind != mkOther || FileExtEnabled(row.ext, settingsFile)) add(std::string(row.ext));
    // Keys of the section that are not table rows, such as AVS=1, come after the table's
    // extensions. A key set to 0 is left out, and one already added is not repeated.
    if (!settingsFile.empty())
        for (const auto& [key, value] : ini::ReadSection(settingsFile, "FILEEXT"))
            if (FileExtEnabled(key, settingsFile)) add(AsciiUpper(key));
    std::string detect;
    for (const std::string& ext : exts) {
        // A key that could break out of the quotes is no extension.
        if (ext.find_first_of("\"| ") != std::string::npos) continue;
        if (!detect.empty()) detect += " | ";
        detect += "EXT=\"" + ext + "\"";
    }
    return detect;
}

bool PreviewCandidate(const std::string& fileName, const std::string& settingsFile) {
    if (DirExists(fileName)) return false;
    const TMediaKind kind = MediaKindOf(fileName);
    return kind == mkVideo || (kind == mkOther && FileExtEnabled(UpperExt(fileName), settingsFile));
}

bool IsSearchedMediaExt(std::string_view extWithDot) {
    const TMediaExtRow* row = MediaExtOfDotted(extWithDot);
    return row && row->searched;
}

int StreamKindByExt(std::string_view fileName, bool videoFlag) {
    const TMediaExtRow* row = MediaExtOf(fileName);
    if (!row) return ekNone;
    if (row->streamKind == ekVideo && !videoFlag) return 4;
    return row->streamKind;
}

std::string FormatTimeText(std::int64_t positionMs, std::int64_t durationMs, bool remaining, bool shortForm) {
    // A position past the end (the engine's last tick can overshoot) shows no remaining time
    // rather than "-00:-01".
    const std::int64_t t = std::max<std::int64_t>(0, remaining ? durationMs - positionMs : positionMs);
    const std::int64_t h = t / 3600000;
    const std::int64_t m = (t - h * 3600000) / 60000;
    const std::int64_t s = (t - h * 3600000 - m * 60000) / 1000;
    char buf[64];
    // The form follows the whole duration, not the shown value, so the text keeps one width
    // through playback. E.g. 3,725,000 ms gives "1:02:05", and 60,000 ms remaining in a 90,000 ms
    // file gives "-01:00" in short form.
    if (shortForm && durationMs / 3600000 <= 0)
        std::snprintf(buf, sizeof buf, "%2.2lld:%2.2lld", static_cast<long long>(m),
                      static_cast<long long>(s));
    else
        std::snprintf(buf, sizeof buf, "%lld:%2.2lld:%2.2lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s));
    return remaining ? "-" + std::string(buf) : std::string(buf);
}

} // namespace qv
