// StartListerPlayer: the full player the plug-in starts for a file opened in the file manager's
// viewer (F3), as a window of its own beside the viewer (which the plug-in then hides).
//
//  1. A missing file gives no window. The settings of the library, GStreamer and the interface
//     language are there first; the record's Mode becomes "player for a viewer".
//  2. The window (no owner) with its endpoint, the settings a viewer host reads (VIDEOSIZE, the
//     panels, the engine settings), its engine; it is placed by the viewer's rectangle before
//     the engine for every kind but video, and after the file opened for a video (whose size
//     may have fitted the window already).
//  3. The first file: a playlist is loaded (and its first entry played when PLAYONSTART says
//     so), a media file opened and started. When that fails the window is closed and deleted
//     at once (never left hidden with its engine and its system hot keys) and the result is
//     null.
//  4. The window is shown; the volume applied; the default playlist loaded when LSTLOAD says so;
//     with NEWADD the file joins the playlist; the window's keys and close are connected.
// The window is in the session under its id (ListerSession.h); the caller publishes it in the
// record. The window deletes itself from the event loop once it has closed.
#pragma once

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <string>

#include "core/MediaExtensions.h"

namespace qv {

class ZIDezeZeva;

ZIDezeZeva* StartListerPlayer(QWidget* listerWnd, const std::string& fileName, TMediaKind kind,
                              const QRect& listerRect, std::uint32_t* windowId);

// Places a Lister player by the viewer's frame (INT_SIZE and INT_POS); the video's own size is
// kept when it fitted the window already.
void PlaceListerPlayer(ZIDezeZeva& form, const QRect& viewerFrame);

} // namespace qv
