/*
 * Sets the look of the remote panel's buttons for an interface mode. Mode 1 cuts each button's
 * four state pictures from a skin strip on disk and sizes the buttons to them; if no usable strip
 * is found it falls back to mode 0. Every other mode gives the buttons the remote panel's image
 * list, with painted themed faces in mode 0 and the standard look otherwise. The tools pane's
 * paint hook is installed whatever the mode, and the mode that took effect is returned.
 */
#include "windows/main/InterfaceMode.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "controls/VxPanel.h"
#include "controls/XPThemes.h"
#include "controls/vxButton.h"
#include "windows/main/RemotePanel.h"
#include "windows/main/WindowLayout.h"

namespace qv {
namespace {

// Tries the plug-in folder first, then the bare name, which is relative to the current folder.
// pluginDir is joined without a separator, so it must already end in one. Returns a null image
// when neither file exists, loads, or is at least the skin strip's size.
QImage LoadStrip(const std::string& pluginDir) {
    for (const QString& path : {QString::fromStdString(pluginDir) + QStringLiteral("standart.bmp"),
                                QStringLiteral("standart.bmp")}) {
        if (!QFileInfo(path).isFile()) continue;
        QImage strip(path);
        if (!strip.isNull() && strip.width() >= kSkinStripWidth && strip.height() >= kSkinStripHeight) return strip;
    }
    return {};
}

// Each state picture is converted to BGR888. Dropping the image list and the standard look leaves
// the pictures alone to draw the button.
void CutPictures(TOrtButton& b, const QImage& strip, TSkinButton cell) {
    const auto cut = [&](TSkinRow row) {
        const TSkinRect r = SkinButtonRect(cell, row);
        return strip.copy(r.X, r.Y, r.W, r.H).convertToFormat(QImage::Format_BGR888);
    };
    b.ImgeUp = cut(srUp);
    b.ImgeDown = cut(srDown);
    b.ImgeMouse = cut(srMouse);
    b.ImgeDisable = cut(srDisabled);
    b.SetImageList(nullptr); // the pictures carry the glyphs
    b.SetStandardLook(false);
    b.update();
}

} // namespace

int ApplyInterfaceMode(int mode, TRemotePanel& remote, TOrtButton& controlState2, TVxPanel& tools,
                       const std::string& pluginDir) {
    const bool themes = ThemesOn();
    // ThemesOn is asked again at every paint rather than taken from the value above, so a later
    // style change is followed.
    tools.OnPaint = [](TVxPanel* sender, QPainter& canvas, bool& proced) {
        if (ThemesOn() && DrawThemeElement(canvas, sender, TThemeClass::Toolbar, 2, 6, sender->rect()))
            proced = false;
    };
    // Order matters: transport[i] pairs with cells[i] and sizes.W[i] in the mode 1 loop.
    TOrtButton* const transport[] = {remote.bt_Open, remote.bt_Stop, remote.bt_PlayPause, remote.bt_Mute,
                                     remote.bt_Shot};
    TOrtButton* const states[] = {remote.bt_PlayList, remote.bt_ControlState, &controlState2};

    if (mode == 1) {
        const QImage strip = LoadStrip(pluginDir);
        if (!strip.isNull()) {
            remote.SetThemedLook(themes, 0);
            // Mute and Shot, indexes 3 and 4, both take the sbState cell.
            const TSkinButton cells[] = {sbOpen, sbStop, sbPlayPause, sbState, sbState};
            TButtonSizes sizes;
            sizes.H = 20;
            for (int i = 0; i < 5; ++i) {
                sizes.W[i] = SkinButtonRect(cells[i], srUp).W;
                CutPictures(*transport[i], strip, cells[i]);
            }
            remote.SetButtonSizes(sizes);
            CutPictures(*remote.bt_PlayList, strip, sbPlayList);
            CutPictures(*remote.bt_ControlState, strip, sbState);
            CutPictures(controlState2, strip, sbState);
            return 1;
        }
        // An unusable strip falls through to the mode 0 path below.
        mode = 0;
    }
    // Empty sizes restore the default sizes. The inner border of 4 is used only for mode 0 with
    // themes on.
    remote.SetButtonSizes({});
    remote.SetThemedLook(themes, mode == 0 && themes ? 4 : 0);
    for (TOrtButton* b : states)
        b->SetImageList(&remote.Images());
    controlState2.SetImageIndex(TRemotePanel::RemoteImage());
    for (TOrtButton* b : transport) {
        b->SetImageList(&remote.Images());
        b->ClearImages();
        b->SetStandardLook(!(mode == 0 && themes));
        // Transport buttons get face 1, and the state buttons below get face 2.
        if (mode == 0) PaintThemedButtonImages(*b, 1);
    }
    for (TOrtButton* b : states) {
        b->ClearImages();
        b->SetStandardLook(!(mode == 0 && themes));
        if (mode == 0) PaintThemedButtonImages(*b, 2);
    }
    // Gives 0 both for a requested mode 0 and for a mode 1 whose strip failed; other modes come
    // back as passed.
    return mode == 0 ? 0 : mode;
}

} // namespace qv
