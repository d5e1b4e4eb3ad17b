// The settings dialog's own small widgets: the key field of the keyboard page, the information
// mask fields, the playlist preview, and the painters of the display, title and OSD previews
// (drawn as the main window draws the real ones).
#pragma once

#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <functional>

#include "config/ColorText.h"
#include "config/TextStyles.h"
#include "controls/VirtualKeys.h"

class QPainter;

namespace qv {

class TVxPanel;
struct TOsdLook;

// The key field: while active it takes every key (Tab and Enter included) as the key to record
// and shows white; inactive it is grey and takes none. Escape is never taken: it cancels the
// dialog, as everywhere in it.
class TKeyField : public QLineEdit {
public:
    explicit TKeyField(QWidget* parent = nullptr);
    bool Active() const { return active_; }
    void SetActive(bool on);
    std::function<void(const TVirtualKey& key)> OnKey;

protected:
    bool event(QEvent* event) override;

private:
    bool active_ = false;
};

// An information mask field: Enter types the masks' line separator "|" and never reaches the
// dialog. OnEdit follows every change the user makes.
class TMaskEdit : public QLineEdit {
public:
    explicit TMaskEdit(QWidget* parent = nullptr);
    std::function<void()> OnEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// What the playlist preview shows: the three column styles, the list colour and where the
// columns begin (the second at Column2, the third's text at Column3, its border 8 pixels before).
struct TSampleListLook {
    std::array<TTextPaintStyle, 3> Styles{};
    TColor ListColor = clWindow;
    int Column2 = 100;
    int Column3 = 200;
};

// SamplListBox: two lines drawn as the playlist draws its lines.
class TSampleListBox : public QListWidget {
public:
    static constexpr int kLineHeight = 14;
    explicit TSampleListBox(QWidget* parent = nullptr);
    void SetLook(const TSampleListLook& look);
    // The look, with the columns where Columns (when set) puts them now.
    TSampleListLook Look() const;
    std::function<void(int& column2, int& column3)> Columns;

private:
    TSampleListLook look_;
};

// The OSD previews: the caption from x = 20 in the preview's font, outlined in the style's side
// colour when its outline bit is set; the panel's own frame and caption are not drawn.
void PaintOsdPreview(TVxPanel& panel, QPainter& canvas, const TOsdLook& look, bool& proced);
// The title line: its caption centred; themed, blended over the pressed push button as the
// main window's title line is; plain, inside a one-pixel 3D frame, 10 pixels in on each side.
void PaintTitlePreview(TVxPanel& panel, QPainter& canvas, bool& proced);
// The time display: blended over the themed display element where the style has it, otherwise
// the panel's own frame and caption.
void PaintDisplayPreview(TVxPanel& panel, QPainter& canvas, bool& proced);

} // namespace qv
