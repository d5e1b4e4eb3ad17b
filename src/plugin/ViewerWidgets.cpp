#include "plugin/ViewerWidgets.h"

#include <QMetaObject>
#include <QWindow>

namespace qv {

bool IsQuickViewPanel(const QWidget* parentWin) {
    const QWidget* scroll = parentWin ? parentWin->parentWidget() : nullptr;
    const QWidget* form = scroll ? scroll->parentWidget() : nullptr;
    return form && !form->isWindow();
}

std::string WidgetChain(const QWidget* widget) {
    std::string chain;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!chain.empty()) chain += " < ";
        chain += w->metaObject()->className();
        if (!w->objectName().isEmpty()) chain += " '" + w->objectName().toStdString() + "'";
        if (w->isWindow()) {
            chain += " (window)";
            break;
        }
    }
    return chain;
}

TWindowPlacement PlacementOf(const QWidget& form) {
    TWindowPlacement p;
    p.length = 44;
    p.showCmd = form.isMaximized() ? 3 : form.isMinimized() ? 2 : 1; // SW_SHOWMAXIMIZED, _SHOWMINIMIZED, _SHOWNORMAL
    const QRect frame = form.frameGeometry();
    p.rcNormalPosition = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    p.ptMinPosition = {-1, -1};
    p.ptMaxPosition = {-1, -1};
    return p;
}

void HideViewer(QWidget& form) {
    form.setAttribute(Qt::WA_DontShowOnScreen, true);
}

void ShowViewerAt(QWidget& form, const TWindowPlacement& placement) {
    const TRect32& r = placement.rcNormalPosition;
    const bool sized = r.right > r.left && r.bottom > r.top;
    // Hidden first: the attribute only counts for a window that is shown afterwards.
    form.hide();
    form.setAttribute(Qt::WA_DontShowOnScreen, false);
    if (sized) {
        // The frame's size less the decoration the window manager adds.
        const QSize decoration = form.frameGeometry().size() - form.geometry().size();
        form.resize(std::max(1, r.right - r.left - decoration.width()), std::max(1, r.bottom - r.top - decoration.height()));
        if (QWindow* w = form.windowHandle()) w->setFramePosition(QPoint(r.left, r.top));
    }
    if (placement.showCmd == 3)
        form.showMaximized();
    else
        form.show();
    form.raise();
    form.activateWindow();
}

void CloseViewer(QWidget& form) {
    QMetaObject::invokeMethod(&form, "close", Qt::QueuedConnection);
}

int ViewModeKey(int viewMode) {
    // Double Commander's viewer: 1 text, 2 binary, 3 hex, 4 wrapped text, 5 book.
    switch (viewMode) {
    case 1: // Text only
    case 4: // Quorvista (the player's own view): the text view is what the viewer shows first
        return Qt::Key_1;
    case 2: // Binary
        return Qt::Key_2;
    case 3: // Hex
        return Qt::Key_3;
    case 5: // HTML text (strip tags): text laid out as a page
        return Qt::Key_5;
    case 6: // Unicode
    case 7: // UTF-8: text in an encoding, wrapped
        return Qt::Key_4;
    default:
        return 0;
    }
}

} // namespace qv
