/*
 * Holds the settings dialog's own widgets and preview painters. TKeyField and TMaskEdit are line
 * edits that take keys before the default handling. While active, the key field swallows every key
 * but Escape and reports each KeyPress through OnKey as a virtual key. The mask edit turns Enter
 * into the mask line separator and reports edits through OnEdit. TSampleListBox holds two empty
 * items whose delegate paints them from Look(), so the column positions are read fresh on each
 * paint. The Paint*Preview functions draw a TVxPanel's content onto a given painter and clear
 * proced when they do; the themed title preview goes through the panel's Picture, TextImage and
 * BlendImage buffers.
 */
#include "windows/dialogs/SettsWidgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "controls/OutlinedText.h"
#include "controls/PanelPaint.h"
#include "controls/UiBridge.h"
#include "controls/VxPanel.h"
#include "controls/XPThemes.h"
#include "engine/FrameCapture.h"
#include "windows/dialogs/logic/InfoMaskMenu.h"
#include "windows/dialogs/logic/SettsModel.h"

namespace qv {

// ---- TKeyField --------------------------------------------------------------------------------

TKeyField::TKeyField(QWidget* parent) : QLineEdit(parent) {
    // Read-only so that typed keys never edit the text; what the field shows is set from outside.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Runs last so the palette starts in the inactive grey.
    SetActive(false);
}

void TKeyField::SetActive(bool on) {
    active_ = on;
    QPalette pal = palette();
    // Inactive, the base takes the window colour and the text the disabled text colour, so the
    // field looks greyed without setEnabled being called.
    pal.setColor(QPalette::Base, on ? QColor(Qt::white) : pal.color(QPalette::Window));
    pal.setColor(QPalette::Text, on ? QColor(Qt::black) : pal.color(QPalette::Disabled, QPalette::Text));
    setPalette(pal);
}

bool TKeyField::event(QEvent* event) {
    // ShortcutOverride is taken too: accepting it keeps a window shortcut bound to the same key
    // from firing, so that the KeyPress arrives here.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!active_ || !keyEvent) return QLineEdit::event(event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Escape passes through, so it still reaches the dialog.
    if (key->key() == Qt::Key_Escape) return QLineEdit::event(event);
    // Taken before the widget's own handling, so that Tab does not move the focus and no
    // shortcut of the window sees the key.
    event->accept();
    // Only KeyPress reports the key, and the ShortcutOverride for the same press is accepted
    // silently, so each press reaches OnKey once.
    if (event->type() == QEvent::KeyPress && OnKey) OnKey(VirtualKeyOf(*key));
    return true;
}

// ---- TMaskEdit --------------------------------------------------------------------------------

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited fires for the user's changes but not for setText, so a text set from outside does
    // not call OnEdit.
    QObject::connect(this, &QLineEdit::textEdited, [this] {
        if (OnEdit) OnEdit();
    });
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The separator is inserted at the cursor, replacing any selection, and the event is
        // accepted so that the dialog's default button does not see Enter; OnEdit is then told of
        // the change.
        insert(QString(QLatin1Char(kMaskLineSeparator)));
        event->accept();
        if (OnEdit) OnEdit();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- TSampleListBox ---------------------------------------------------------------------------

namespace {

// Paints each item as one sample playlist line: three columns with fixed texts, each in its own
// style, over the list colour or the selection colour.
class TSampleLineDelegate : public QStyledItemDelegate {
public:
    explicit TSampleLineDelegate(TSampleListBox* list) : QStyledItemDelegate(list), list_(list) {}

    // Every line is the viewport's width and kLineHeight tall, whatever the item holds; the items'
    // own text is never drawn.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {list_->viewport()->width(), TSampleListBox::kLineHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Look() is asked on every paint, so the column borders follow Columns as they are now.
        const TSampleListLook look = list_->Look();
        const QPalette& pal = list_->palette();
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        // The third border sits 8 pixels left of Column3, where the third text starts. With the
        // defaults (Column2 100, Column3 200) the columns span from the left edge to x 99, from
        // 100 to 191, and from 192 to the right edge.
        const int border3 = look.Column3 - 8;
        const QRect columns[3] = {QRect(QPoint(r.left(), r.top()), QPoint(look.Column2 - 1, r.bottom())),
                                  QRect(QPoint(look.Column2, r.top()), QPoint(border3 - 1, r.bottom())),
                                  QRect(QPoint(border3, r.top()), r.bottomRight())};
        painter->save();
        const QColor listColor = ToQColor(look.ListColor, pal);
        painter->fillRect(r, selected ? ToQColor(0x80000002 /* clActiveCaption */, pal) : listColor);
        static const char* const kTexts[3] = {"Title", "~/MyMedia/MyFile", "0:00:00"};
        const int textLeft[3] = {5, look.Column2 + 5, look.Column3};
        for (int c = 0; c < 3; ++c) {
            const TTextPaintStyle& style = look.Styles[static_cast<std::size_t>(c)];
            // A column's own background shows only when the line is unselected and differs from
            // the list colour, which the first fill already painted.
            if (!selected && style.BkColor != look.ListColor)
                painter->fillRect(columns[c], ToQColor(style.BkColor, pal));
            // The style is applied onto a default font description, so each column's font comes
            // from its style alone.
            TFontDesc font;
            ApplyTextStyle(style, font);
            painter->setFont(ToQFont(font));
            painter->setPen(FontColor(font));
            // Text starts 5 pixels into the first two columns but exactly at Column3 in the third,
            // which its border 8 pixels earlier leaves room for.
            const QRect text(QPoint(textLeft[c], r.top()), QPoint(columns[c].right(), r.bottom()));
            // Clipping keeps a long sample text out of the next column; it is switched off again
            // before the next column sets its own clip.
            painter->setClipRect(columns[c]);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              QLatin1String(kTexts[c]));
            painter->setClipping(false);
        }
        // The grid goes on last, over the fills: a line along the bottom of the item and one at
        // each column border.
        painter->setPen(QColor(Qt::gray));
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->drawLine(look.Column2, r.top(), look.Column2, r.bottom());
        painter->drawLine(border3, r.top(), border3, r.bottom());
        painter->restore();
    }

private:
    TSampleListBox* list_;
};

} // namespace

TSampleListBox::TSampleListBox(QWidget* parent) : QListWidget(parent) {
    // The delegate is parented to the list, so the list deletes it.
    setItemDelegate(new TSampleLineDelegate(this));
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two empty items make the two sample lines; the delegate uses only their rectangles and
    // selection state.
    addItem(QString());
    addItem(QString());
    // The height fits exactly two lines plus the frame at the top and bottom (2 × 14 plus twice
    // the frame width), so with both scroll bars off both lines show and nothing more.
    setFixedHeight(2 * kLineHeight + 2 * frameWidth());
}

TSampleListLook TSampleListBox::Look() const {
    TSampleListLook look = look_;
    // Columns, when set, overwrites the positions in the returned copy only; look_ keeps those
    // last given to SetLook.
    if (Columns) Columns(look.Column2, look.Column3);
    return look;
}

void TSampleListBox::SetLook(const TSampleListLook& look) {
    look_ = look;
    QPalette pal = palette();
    // The list colour also goes into the palette base, so the viewport outside the lines shows it
    // too.
    pal.setColor(QPalette::Base, ToQColor(look.ListColor, pal));
    setPalette(pal);
    // Repainting the viewport makes the delegate redraw both lines in the new look.
    viewport()->update();
}

// ---- previews ---------------------------------------------------------------------------------

void PaintOsdPreview(TVxPanel& panel, QPainter& canvas, const TOsdLook& look, bool& proced) {
    proced = false;
    const QFont font = ToQFont(look.Font);
    const int h = QFontMetrics(font).height();
    // The text box starts at x 20, is centred vertically on the font height and is 2 pixels
    // taller, with its width clamped at zero for a panel under 20 pixels wide; e.g. a 30-pixel
    // panel with a 14-pixel font gives top 8 and height 16.
    const QRect rect(20, (panel.height() - h) / 2, std::max(0, panel.width() - 20), h + 2);
    const QColor text = FontColor(look.Font);
    // With the outline flag, the text is drawn outlined in rect, without the 1-pixel shift the
    // plain path uses.
    if (look.Edging()) {
        DrawOutlinedText(canvas, rect, panel.Caption(), font, text,
                         ToQColor(look.Style.SideColor, panel.palette()));
        return;
    }
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(text);
    // Plain text is shifted one pixel right and down inside the rect.
    canvas.drawText(rect.translated(1, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    panel.Caption());
    canvas.restore();
}

namespace {

// The caption drawn into TextImage over the panel colour, blended with the themed background in
// Picture (weight 17 of 32, as the main window's display and title line do) and drawn into rect.
void PaintBlended(TVxPanel& panel, QPainter& canvas, const QRect& rect) {
    // TextImage is filled with the panel colour first, so the caption is drawn onto that colour
    // before blending.
    panel.TextImage.fill(panel.Color());
    {
        // This painter is scoped to close at the end of the block, before BlendPanelText reads
        // TextImage.
        QPainter text(&panel.TextImage);
        text.setFont(panel.font());
        // The palette's window-text colour is used when FontColor is not valid.
        text.setPen(panel.FontColor().isValid() ? panel.FontColor()
                                                : panel.palette().color(QPalette::WindowText));
        text.drawText(panel.TextImage.rect(), Qt::AlignCenter | Qt::TextSingleLine, panel.Caption());
    }
    BlendPanelText(panel);
    canvas.drawImage(rect, panel.BlendImage);
}

bool PaintThemedBlend(TVxPanel& panel, QPainter& canvas, TThemeClass cls, int part, int state) {
    // Picture is sized to the panel before the theme element is drawn over its whole rect.
    panel.SetPictureSize();
    QPainter picture(&panel.Picture);
    // When the theme does not draw the element, false sends the caller to its own drawing.
    if (!DrawThemeElement(picture, &panel, cls, part, state, panel.Picture.rect())) return false;
    // The picture painter ends before PaintBlended uses Picture.
    picture.end();
    PaintBlended(panel, canvas, panel.rect());
    return true;
}

} // namespace

void PaintTitlePreview(TVxPanel& panel, QPainter& canvas, bool& proced) {
    proced = false;
    // When the themed element draws, the blended caption is the whole preview.
    if (PaintThemedBlend(panel, canvas, TThemeClass::Button, 1, 3)) return;
    const int w = panel.width(), h = panel.height();
    // Unthemed: highlight on the left and top edges and shadow on the right and bottom make a
    // one-pixel raised frame.
    canvas.setPen(panel.ColorHighLight());
    canvas.drawLine(0, h - 1, 0, 0);
    canvas.drawLine(0, 0, w - 1, 0);
    canvas.setPen(panel.ColorShadow());
    canvas.drawLine(w - 1, 1, w - 1, h - 1);
    canvas.drawLine(w - 1, h - 1, 1, h - 1);
    constexpr int kBevel = 1;
    // The caption area stays inside the frame pixel on every side and 10 more pixels in at the
    // left and right; e.g. a 100×20 panel is filled from x 11 to 88 and y 1 to 18.
    const QRect inside = panel.rect().adjusted(kBevel + 10, kBevel, -(kBevel + 10), -kBevel);
    canvas.fillRect(inside, panel.Color());
    canvas.setFont(panel.font());
    canvas.setPen(panel.FontColor().isValid() ? panel.FontColor()
                                              : panel.palette().color(QPalette::WindowText));
    canvas.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine, panel.Caption());
}

void PaintDisplayPreview(TVxPanel& panel, QPainter& canvas, bool& proced) {
    // Without the desktop's style the panel draws its frame and caption itself, as the main
    // window's display does.
    if (!ThemesOn()) return;
    proced = false;
    PaintPositionDisplay(panel, canvas, panel.Color(), false);
}

} // namespace qv
