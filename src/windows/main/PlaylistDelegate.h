// Draws the lines of the playlist pane, one cell of the three columns at a time, in the list's
// styles (the settings' "LISTHEDER 0".."LISTHEDER 2": font, colour, background): the line with
// the focus grey, the other selected lines in the highlight colour, each column's background
// where its style differs from the list's colour (on unselected lines only), the title of an
// entry whose file is missing in red while MARKBAD is on, texts cut with an ellipsis, and grey
// lines under each line and at the columns' right edges.
#pragma once

#include <QStyledItemDelegate>

#include "config/SettingsContext.h"

namespace qv {

class TPlaylistDelegate final : public QStyledItemDelegate {
public:
    // settings: the list's styles (Values.ListStyles).
    explicit TPlaylistDelegate(const TSettingsContext& settings, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), settings_(settings) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The grey of the line that has the focus.
    static QColor FocusColor() { return QColor(128, 128, 128); }
    // The line height: 14 pixels, or the list font's height and 2 when that is taller.
    static int LineHeight(const QFontMetrics& metrics);

private:
    const TSettingsContext& settings_;
};

} // namespace qv
