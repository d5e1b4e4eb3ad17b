/*
 * Picks the launcher's media kind: a fixed-table row marked for the launcher wins; otherwise
 * [FILEEXT] decides.
 */
#include "launcher/LauncherMediaKind.h"

namespace qv {

TMediaKind LauncherMediaKindOf(std::string_view path, const std::string& settingsFile) {
    const TMediaExtRow* row = MediaExtOf(path);
    if (row && row->launcher) return row->kind;
    return FileExtEnabled(UpperExt(path), settingsFile) ? mkUserExt : mkOther;
}

} // namespace qv
