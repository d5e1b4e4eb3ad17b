/*
 * Maps the (class, part, state) triples the player asks for to QStyle primitives through a fixed
 * table and draws the matching row with the widget's style. DrawThemeElement searches the table,
 * fills the rectangle with the parent's background, and draws the primitive with the row's state
 * flags. PaintThemedButtonImages uses it to fill an image button's four state pictures from one of
 * two fixed records. ThemesOn gates all drawing on the application style's name.
 */
#include "controls/XPThemes.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "controls/vxButton.h"

namespace qv {
namespace {

// One table row: the requested class, part and state, then the primitive and style-state flags
// that draw it.
struct TElement {
    TThemeClass cls;
    int part;
    int state;
    QStyle::PrimitiveElement primitive;
    QStyle::State flags;
};

// Rows without this flag draw the disabled look.
constexpr QStyle::State kOn = QStyle::State_Enabled;

// Toolbar part 1 is a tool button, part 2 the drop-down tool button (both drawn as a tool
// button's panel); states 1 normal, 2 hot, 3 pressed, 4 disabled, 5 checked, 6 hot and checked.
// Button part 1 is a push button (5: the default button), part 2 a radio button (the thumbs of
// the main window's bars: 1 normal, 2 hot, 6 checked and hot), part 4 the group box frame.
const TElement kElements[] = {
    {TThemeClass::Toolbar, 1, 1, QStyle::PE_PanelButtonTool, kOn},
    {TThemeClass::Toolbar, 1, 2, QStyle::PE_PanelButtonTool,
     kOn | QStyle::State_MouseOver | QStyle::State_Raised},
    {TThemeClass::Toolbar, 1, 3, QStyle::PE_PanelButtonTool, kOn | QStyle::State_Sunken},
    {TThemeClass::Toolbar, 1, 4, QStyle::PE_PanelButtonTool, QStyle::State_None},
    {TThemeClass::Toolbar, 1, 5, QStyle::PE_PanelButtonTool, kOn | QStyle::State_On | QStyle::State_Sunken},
    {TThemeClass::Toolbar, 1, 6, QStyle::PE_PanelButtonTool,
     kOn | QStyle::State_On | QStyle::State_Sunken | QStyle::State_MouseOver},
    {TThemeClass::Toolbar, 2, 1, QStyle::PE_PanelButtonTool, kOn},
    {TThemeClass::Toolbar, 2, 2, QStyle::PE_PanelButtonTool,
     kOn | QStyle::State_MouseOver | QStyle::State_Raised},
    {TThemeClass::Toolbar, 2, 3, QStyle::PE_PanelButtonTool, kOn | QStyle::State_Sunken},
    {TThemeClass::Toolbar, 2, 4, QStyle::PE_PanelButtonTool, QStyle::State_None},
    {TThemeClass::Toolbar, 2, 5, QStyle::PE_PanelButtonTool, kOn | QStyle::State_On | QStyle::State_Sunken},
    {TThemeClass::Toolbar, 2, 6, QStyle::PE_PanelButtonTool,
     kOn | QStyle::State_On | QStyle::State_Sunken | QStyle::State_MouseOver},
    {TThemeClass::Button, 1, 1, QStyle::PE_PanelButtonCommand, kOn | QStyle::State_Raised},
    {TThemeClass::Button, 1, 2, QStyle::PE_PanelButtonCommand,
     kOn | QStyle::State_Raised | QStyle::State_MouseOver},
    {TThemeClass::Button, 1, 3, QStyle::PE_PanelButtonCommand, kOn | QStyle::State_Sunken},
    {TThemeClass::Button, 1, 4, QStyle::PE_PanelButtonCommand, QStyle::State_Raised},
    {TThemeClass::Button, 1, 5, QStyle::PE_PanelButtonCommand,
     kOn | QStyle::State_Raised | QStyle::State_HasFocus},
    {TThemeClass::Button, 2, 1, QStyle::PE_IndicatorRadioButton, kOn | QStyle::State_Off},
    {TThemeClass::Button, 2, 2, QStyle::PE_IndicatorRadioButton, kOn | QStyle::State_Off | QStyle::State_MouseOver},
    {TThemeClass::Button, 2, 6, QStyle::PE_IndicatorRadioButton,
     kOn | QStyle::State_On | QStyle::State_MouseOver | QStyle::State_Sunken},
    {TThemeClass::Button, 4, 1, QStyle::PE_FrameGroupBox, kOn},
    {TThemeClass::Button, 4, 2, QStyle::PE_FrameGroupBox, QStyle::State_None},
};

// Part, then the up, mouse, down and disabled states: record 1 shows the pressed toolbar look at
// rest, the hot look under the mouse, checked-and-hot when down and checked when disabled; record
// 2 swaps the rest and down states.
constexpr std::array<TThemeButtonPart, 2> kButtonParts = {{
    {2, 3, 2, 6, 5},
    {2, 6, 2, 3, 5},
}};

} // namespace

bool ThemesOn() {
    const QStyle* style = QApplication::style();
    // No style counts as off; the comparison ignores case, so "Windows" also turns themes off.
    return style && style->objectName().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

bool DrawThemeElement(QPainter& painter, const QWidget* widget, TThemeClass cls, int part, int state,
                      const QRect& rect) {
    if (!ThemesOn()) return false;
    // Linear search: the first row matching all three keys is drawn, and a triple not in the table
    // draws nothing.
    for (const TElement& e : kElements) {
        if (e.cls != cls || e.part != part || e.state != state) continue;
        QStyleOption option;
        // initFrom gives the option the widget's palette, font metrics and direction; its state is
        // then replaced by the row's flags.
        if (widget) option.initFrom(widget);
        option.rect = rect;
        option.state = e.flags;
        const QPalette& pal = widget ? widget->palette() : QApplication::palette();
        const QWidget* parent = widget ? widget->parentWidget() : nullptr;
        // The background is painted first, so a primitive that draws only partly shows the
        // parent's colour, or the window colour when there is no parent.
        painter.fillRect(rect, parent ? parent->palette().color(parent->backgroundRole())
                                      : pal.color(QPalette::Window));
        const QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(e.primitive, &option, &painter, widget);
        return true;
    }
    return false;
}

QSize ThemePartSize(const QWidget* widget, TThemeClass cls, int part) {
    // Only Button part 2, the radio button, has a size of its own; the indicator's metrics come
    // from the widget's style.
    if (cls != TThemeClass::Button || part != 2) return {};
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return {style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget),
            style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, widget)};
}

const std::array<TThemeButtonPart, 2>& ThemeButtonParts() {
    return kButtonParts;
}

void PaintThemedButtonImages(TOrtButton& button, int index) {
    // Only records 1 and 2 exist; index 1 maps to kButtonParts[0].
    if (!ThemesOn() || index < 1 || index > 2) return;
    const TThemeButtonPart& p = kButtonParts[static_cast<std::size_t>(index - 1)];
    // SizeImages runs first so that each picture has the button's size; DrawThemeElement then
    // fills the whole rectangle, covering any earlier content.
    button.SizeImages();
    const QRect r(0, 0, button.width(), button.height());
    const std::pair<QImage*, int> pictures[] = {
        {&button.ImgeUp, p.StateUp},
        {&button.ImgeMouse, p.StateMouse},
        {&button.ImgeDown, p.StateDown},
        {&button.ImgeDisable, p.StateDisable},
    };
    for (const auto& [picture, state] : pictures) {
        QPainter painter(picture);
        // Each state of both records has a row: for record 1, ImgeUp draws toolbar part 2 state 3,
        // which is Enabled and Sunken.
        DrawThemeElement(painter, &button, TThemeClass::Toolbar, p.Part, state, r);
    }
}

} // namespace qv
