// The font chooser of the settings dialog: Qt's font dialog has no font colour, so it is set
// in a dialog of ours beside a colour button (the colour is chosen through Dialogs()).
#pragma once

#include <QDialog>

#include "config/TextStyles.h"

class QFontDialog;
class QPushButton;

namespace qv {

class TFontChooser : public QDialog {
public:
    TFontChooser(QWidget* owner, const TFontDesc& font);
    // The font as the dialog shows it now.
    TFontDesc Chosen() const;
    QFontDialog* FontDialog() const { return fonts_; }
    QPushButton* ColorButton() const { return colorButton_; }

private:
    void ShowColor();

    TFontDesc font_;
    QFontDialog* fonts_ = nullptr;
    QPushButton* colorButton_ = nullptr;
};

} // namespace qv
