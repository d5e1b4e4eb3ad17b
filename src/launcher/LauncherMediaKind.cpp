#include "launcher/LauncherMediaKind.h"

namespace qv {

TMediaKind LauncherMediaKindOf(std::string_view path) {
    const TMediaExtRow* row = MediaExtOf(path);
    return row && row->launcher ? row->kind : mkOther;
}

} // namespace qv
