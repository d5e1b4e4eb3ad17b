// Where the full player opened for a viewer goes (the Lister host's PlaceWindow): its size by
// INTERFACE/INT_SIZE (0 the viewer's, 1 500 x 350, 2 the size kept in INT_SZ_W/H) unless the
// video already fitted it, its position by INT_POS (0 the viewer's, 1 centred on the primary
// screen, 2 the place kept in INT_SZ_X/Y). Pure geometry: the widget side applies it.
#pragma once

#include <QRect>

namespace qv {

struct TListerPlaceInput {
    int sizeRule = 1;    // INT_SIZE
    int positionRule = 0; // INT_POS
    QRect viewer;        // the viewer's frame
    QRect current;       // the player's frame now
    QRect kept;          // INT_SZ_X/Y/W/H (each defaulting to current's)
    QRect screen;        // the primary screen
    bool keepSize = false; // a video already gave the window its size (VIDEOSIZE)
};

QRect ListerPlayerFrame(const TListerPlaceInput& in);

} // namespace qv
