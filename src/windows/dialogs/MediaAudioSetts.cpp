/*
 * Builds the streams dialog over a TStreamsModel and keeps the two in step. Choosing a stream in
 * the combo selects it in the model, and StreamsComboChange then copies that stream's mute state
 * and volume into the widgets. The slider and the check boxes write the user's changes back. A
 * timer polls the model and closes the dialog once its file is gone, and done() closes the model
 * once, however the dialog ends.
 */
#include "windows/dialogs/MediaAudioSetts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "controls/APIDialogs.h"
#include "controls/VxTrackBar.h"
#include "controls/XPThemes.h"

namespace qv {
namespace {

QString Text(const TSettingsContext& settings, int id) {
    return QString::fromStdString(settings.LangText(id));
}

} // namespace

TAStreamsForm::TAStreamsForm(QWidget* owner, TSettingsContext& settings, std::vector<TStreamState>& streams,
                             int count, const std::string& streamKey, TStreamsModel::TApplyVolume applyVolume)
    : QDialog(owner), model_(settings, streams, count, streamKey, std::move(applyVolume)) {
    setObjectName(QStringLiteral("AStreamsForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(kDialogCaption));
    setMinimumSize(220, 100);

    offsetTrack_ = new TVxTrackBar(this);
    offsetTrack_->setObjectName(QStringLiteral("OffsetTrack"));
    offsetTrack_->setAccessibleName(Text(settings, 1009));
    offsetTrack_->setRange(0, 100);
    offsetTrack_->setSingleStep(1);
    offsetTrack_->setTickPosition(QSlider::TicksBelow);
    lOffset_ = new QLabel(this);
    lOffset_->setObjectName(QStringLiteral("lOffset"));
    muteCheck_ = new QCheckBox(Text(settings, 405), this);
    muteCheck_->setObjectName(QStringLiteral("MuteCheck"));
    saveLoadCheck_ = new QCheckBox(Text(settings, 1010), this);
    saveLoadCheck_->setObjectName(QStringLiteral("SaveLoadCheck"));
    streamsCombo_ = new QComboBox(this);
    streamsCombo_->setObjectName(QStringLiteral("StreamsCombo"));
    streamsCombo_->setAccessibleName(Text(settings, 1005));
    for (const std::string& name : model_.StreamNames())
        streamsCombo_->addItem(QString::fromStdString(name));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 8);
    for (QWidget* w :
         std::initializer_list<QWidget*>{offsetTrack_, lOffset_, muteCheck_, saveLoadCheck_, streamsCombo_})
        layout->addWidget(w);

    // activated fires only when the user chooses an entry, not for setCurrentIndex, so the model
    // is selected here and the widgets are refreshed from it.
    QObject::connect(streamsCombo_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        model_.Select(index);
        StreamsComboChange();
    });
    // clicked is not emitted by setChecked, so the refresh in StreamsComboChange does not write
    // the mute state back and needs no guard.
    QObject::connect(muteCheck_, &QCheckBox::clicked, this, [this](bool on) { model_.SetMuted(on); });
    QObject::connect(saveLoadCheck_, &QCheckBox::clicked, this,
                     [this](bool on) { model_.SetKeepSettings(on); });
    // Every change goes to the model at once, so the volume takes effect while dragging; only the
    // stored value waits for the drag's end.
    offsetTrack_->OnChange = [this](TVxTrackBar* track) {
        if (syncing_) return;
        model_.SetVolume(track->value());
        ShowVolume();
        // A drag is stored when it ends; a key or the wheel moves the slider in steps that are
        // each an end.
        if (!track->Tracking()) model_.Store();
    };
    offsetTrack_->OnEndTrack = [this](TVxTrackBar*, bool&) { model_.Store(); };

    saveLoadCheck_->setChecked(model_.KeepSettings());
    // setCurrentIndex does not emit activated, so the widgets are filled from the model by the
    // explicit call that follows.
    streamsCombo_->setCurrentIndex(0);
    StreamsComboChange();

    // The check runs as long as the dialog lives; done() stops it.
    fileCheck_.setInterval(kFileCheckMs);
    QObject::connect(&fileCheck_, &QTimer::timeout, this, [this] {
        if (model_.FileGone()) done(QDialog::Accepted);
    });
    fileCheck_.start();
}

void TAStreamsForm::StreamsComboChange() {
    // Without the flag, setValue would run OnChange, which sets and stores the copied volume as
    // though the user had moved the slider.
    syncing_ = true;
    muteCheck_->setChecked(model_.Muted());
    offsetTrack_->setValue(model_.Volume());
    syncing_ = false;
    ShowVolume();
}

void TAStreamsForm::ShowVolume() {
    lOffset_->setText(QString::fromStdString(model_.VolumeText()));
}

void TAStreamsForm::done(int result) {
    // The timer and the user can both end the dialog; the flag limits stopping the timer and
    // model_.Close() to the first call.
    if (!closed_) {
        closed_ = true;
        fileCheck_.stop();
        model_.Close();
    }
    QDialog::done(result);
}

void TAStreamsForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // Escape would reject a dialog by default; here all three keys accept it, so the dialog's
    // result is Accepted either way.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// When the theme element cannot be drawn, the default dialog painting is used instead.
void TAStreamsForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The checked tool-bar button look behind the controls, as the player's tool windows have.
    if (!DrawThemeElement(painter, this, TThemeClass::Toolbar, 1, 5, rect())) QDialog::paintEvent(event);
}

std::unique_ptr<TAStreamsForm> ShowStreams(QWidget* owner, TSettingsContext& settings,
                                           std::vector<TStreamState>& streams, int count,
                                           const std::string& streamKey,
                                           TStreamsModel::TApplyVolume applyVolume) {
    // An empty stream list is refused as well as a count of zero or less, so the model is never
    // built over no records.
    if (count <= 0 || streams.empty()) return nullptr;
    return std::make_unique<TAStreamsForm>(owner, settings, streams, count, streamKey,
                                           std::move(applyVolume));
}

} // namespace qv
