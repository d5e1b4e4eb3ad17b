/*
 * Puts Qt's own non-native font dialog, with its buttons removed, inside a dialog of ours that
 * adds a colour button and OK/Cancel. The colour lives only in font_ and changes through
 * Dialogs().ChooseColor. Chosen reads the face, size and style back from the embedded dialog while
 * the dialog is open or after it closes.
 */
#include "controls/FontDialog.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/APIDialogs.h"
#include "controls/UiBridge.h"

namespace qv {

TFontChooser::TFontChooser(QWidget* owner, const TFontDesc& font) : QDialog(owner), font_(font) {
    setWindowTitle(kDialogCaption);
    fonts_ = new QFontDialog(ToQFont(font), this);
    // NoButtons and the Qt::Widget flag below turn the font dialog into a child widget of the
    // layout; closing is left to this dialog's OK and Cancel.
    fonts_->setOption(QFontDialog::NoButtons);
    fonts_->setOption(QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    colorButton_ = new QPushButton(tr("Colour..."), this);
    colorButton_->setObjectName(QStringLiteral("btColor"));
    // Without this the button, once focused, would take Enter and open the colour chooser instead
    // of accepting the dialog.
    colorButton_->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* row = new QHBoxLayout;
    row->addWidget(colorButton_);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(row);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(colorButton_, &QPushButton::clicked, this, [this] {
        // The choice is made on a copy, so cancelling the colour dialog leaves font_ and the
        // swatch unchanged.
        TColor color = font_.Color;
        if (Dialogs().ChooseColor(this, color)) {
            font_.Color = color;
            ShowColor();
        }
    });
    ShowColor();
}

void TFontChooser::ShowColor() {
    QPixmap swatch(16, 16);
    swatch.fill(ToQColor(font_.Color));
    colorButton_->setIcon(swatch);
}

TFontDesc TFontChooser::Chosen() const {
    TFontDesc desc = font_;
    // Starting from font_ keeps the chosen colour, which CaptureFont leaves alone.
    CaptureFont(fonts_->currentFont(), desc);
    return desc;
}

} // namespace qv
