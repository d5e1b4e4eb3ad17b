/*
 * Paints each playlist cell in the list style of its column and sizes lines from that style's
 * font. paint fills the focus, highlight or base colour first, then the style's own background on
 * unselected cells, then the elided text and the grey grid lines. sizeHint and LineHeight share
 * the same font resolution.
 */
#include "windows/main/PlaylistDelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "controls/UiBridge.h"
#include "windows/main/PlaylistModel.h"

namespace qv {
namespace {

// The columns' dividers stand 3 pixels inside their right edges, as the list always drew them.
constexpr int kDividerInset = 3;
// Text sits 5 pixels in from the left and, except in the last column, from the right, clear of the
// divider.
constexpr int kTextMargin = 5;

// The style supplies what it sets; an empty font name or a non-positive size falls back to the
// view's font. For example, a style that only sets a colour draws in the view's family and point
// size.
QFont StyleFont(const TTextPaintStyle& style, const QFont& base) {
    TFontDesc desc;
    ApplyTextStyle(style, desc);
    if (desc.Name.empty()) desc.Name = base.family().toStdString();
    if (desc.Size <= 0) desc.Size = base.pointSize();
    return ToQFont(desc);
}

} // namespace

// For example, a font 12 pixels high gives 14, and one 16 pixels high gives 18.
int TPlaylistDelegate::LineHeight(const QFontMetrics& metrics) {
    return std::max(14, metrics.height() + 2);
}

QSize TPlaylistDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Out-of-range columns are clamped so the style index stays in 0..2.
    const int column = std::clamp(index.column(), 0, 2);
    const QFont font = StyleFont(settings_.Values.ListStyles[static_cast<std::size_t>(column)], option.font);
    // A width of 0 or less, as before the view has laid the cell out, becomes 60 pixels.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 60, LineHeight(QFontMetrics(font)));
}

void TPlaylistDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const int column = std::clamp(index.column(), 0, 2);
    const TTextPaintStyle& style = settings_.Values.ListStyles[static_cast<std::size_t>(column)];
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    const QColor listColor = option.palette.color(QPalette::Base);
    const QRect r = option.rect;

    // save and restore keep this cell's font and pen from carrying into the view's later painting.
    painter->save();
    painter->fillRect(r, focused    ? FocusColor()
                         : selected ? option.palette.color(QPalette::Active, QPalette::Highlight)
                                    : listColor);
    if (!selected && !focused) {
        const QColor back = ToQColor(style.BkColor, option.palette);
        // The style's background is drawn only when it is valid, not fully transparent and unlike
        // the list's colour; in the first two columns it stops short of the divider.
        if (back.isValid() && back.alpha() > 0 && back != listColor)
            painter->fillRect(r.adjusted(0, 0, column < 2 ? -kDividerInset : 0, 0), back);
    }

    QColor ink = ToQColor(style.Color, option.palette);
    if (!ink.isValid()) ink = option.palette.color(QPalette::Text);
    // The red for a missing file is chosen before the selection check, so a selected line still
    // takes the highlighted text colour.
    if (column == PlaylistModel::ColTitle && index.data(PlaylistModel::MissingRole).toBool()) ink = Qt::red;
    if (selected || focused) ink = option.palette.color(QPalette::Active, QPalette::HighlightedText);
    const QFont font = StyleFont(style, option.font);
    painter->setFont(font);
    painter->setPen(ink);
    const QRect textRect = r.adjusted(kTextMargin, 0, column < 2 ? -kTextMargin : 0, 0);
    // The width is floored at 0 for a cell narrower than its margins.
    const QString text = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       std::max(0, textRect.width()));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);

    painter->setPen(Qt::gray);
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (column < 2) {
        const int x = r.right() - kDividerInset;
        painter->drawLine(QPoint(x, r.top()), QPoint(x, r.bottom()));
    }
    painter->restore();
}

} // namespace qv
