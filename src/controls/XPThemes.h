// The themed look of the player's windows, on the desktop's Qt style.
//
// The player drew some of its surfaces with the platform's visual-style parts ("toolbar" part
// 2 state 3, "button" part 1 state 3 ...). Here each (class, part, state) it uses is one row of
// a table that names the QStyle primitive and style state drawing the same thing; themes are
// "on" unless the application runs Qt's plain "Windows" style (QT_STYLE_OVERRIDE=windows), which
// gives the plain look the player had without visual styles.
#pragma once

#include <QRect>
#include <QSize>

#include <array>

class QPainter;
class QWidget;

namespace qv {

class TOrtButton;

// Whether the application's style draws native looks.
bool ThemesOn();

enum class TThemeClass { Toolbar, Button, Window };

// Draws the part in rect with the widget's style and palette (the widget's parent background
// first); false (nothing drawn) for a part the table does not have or when themes are off.
bool DrawThemeElement(QPainter& painter, const QWidget* widget, TThemeClass cls, int part, int state,
                      const QRect& rect);

// The true size of a part that has one of its own (the radio button: the style's indicator);
// an empty size for parts that fill whatever rectangle they are given.
QSize ThemePartSize(const QWidget* widget, TThemeClass cls, int part);

// The tool-bar part and its states of the image buttons' four state pictures.
struct TThemeButtonPart {
    int Part;
    int StateUp, StateMouse, StateDown, StateDisable;
};
// Record 1: transport buttons and the quick view's play button; record 2: panel-state buttons.
const std::array<TThemeButtonPart, 2>& ThemeButtonParts();

// Sizes the button's four state pictures and paints them from record index (1 or 2); nothing
// when themes are off or the index is neither.
void PaintThemedButtonImages(TOrtButton& button, int index);

} // namespace qv
