/*
 * Computes the player's frame as pure geometry: size first, then position, since centring needs
 * the final size.
 */
#include "plugin/ListerPlacement.h"

namespace qv {

QRect ListerPlayerFrame(const TListerPlaceInput& in) {
    QSize size = in.current.size();
    if (!in.keepSize) {
        switch (in.sizeRule) {
        case 0:
            size = in.viewer.size();
            break;
        case 1:
            size = QSize(500, 350);
            break;
        case 2:
            size = in.kept.size();
            break;
        default:
            break;
        }
    }
    // An empty size, such as an unset kept rectangle, falls back to the current one.
    if (size.width() < 1 || size.height() < 1) size = in.current.size();
    QPoint at = in.current.topLeft();
    switch (in.positionRule) {
    case 0:
        at = in.viewer.topLeft();
        break;
    case 1:
        // Halves toward zero, as the player always centred.
        at = QPoint(in.screen.left() + (in.screen.width() - size.width()) / 2,
                    in.screen.top() + (in.screen.height() - size.height()) / 2);
        break;
    case 2:
        at = in.kept.topLeft();
        break;
    default:
        break;
    }
    return QRect(at, size);
}

} // namespace qv
