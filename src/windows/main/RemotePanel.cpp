#include "windows/main/RemotePanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/VxPanel.h"
#include "controls/VxTrackBar.h"
#include "windows/main/CommandCodes.h"

namespace qv {
namespace {

// Images of the button list, by index.
enum TRemoteImage : int {
    riOpen,
    riStop,
    riPlay,
    riPause,
    riSound,
    riMuted,
    riShot,
    riTools,
    riRemote,
};

constexpr QStyle::StandardPixmap kImages[] = {
    QStyle::SP_DialogOpenButton, QStyle::SP_MediaStop,          QStyle::SP_MediaPlay,
    QStyle::SP_MediaPause,       QStyle::SP_MediaVolume,        QStyle::SP_MediaVolumeMuted,
    QStyle::SP_DesktopIcon,      QStyle::SP_FileDialogListView, QStyle::SP_TitleBarShadeButton,
};

TVxTrackBar* Track(QWidget* parent, const char* name) {
    auto* t = new TVxTrackBar(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setRange(0, 100);
    t->setPageStep(10);
    t->setFocusPolicy(Qt::ClickFocus);
    return t;
}

} // namespace

TRemotePanel::TRemotePanel(TVxPanel* panel) : QObject(panel), panel_(panel) {
    for (QStyle::StandardPixmap p : kImages)
        images_.Add(panel->style()->standardIcon(p).pixmap(16, 16));

    a_pnl_Title = new TVxPanel(panel);
    a_pnl_Title->setObjectName(QStringLiteral("a_pnl_Title"));
    a_pnl_Title->setFixedHeight(22);
    a_pnl_Title->SetAlignment(Qt::AlignLeft);
    DisplayPanel = new TVxPanel(panel);
    DisplayPanel->setObjectName(QStringLiteral("DisplayPanel"));
    DisplayPanel->setFixedSize(129, 25);
    DisplayPanel->SetColor(Qt::black);
    DisplayPanel->SetFontColor(Qt::white);
    QFont display(QStringLiteral("Arial Black"));
    display.setPixelSize(16);
    display.setBold(true);
    DisplayPanel->setFont(display);
    DisplayPanel->SetCaption(QStringLiteral("0:00:00"));
    DisplayPanel->installEventFilter(this);
    PosTrack = Track(panel, "PosTrack");
    VolTrack = Track(panel, "VolTrack");
    VolTrack->setFixedWidth(100);
    BuildButtons();

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 2);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->addWidget(a_pnl_Title, 1);
    top->addSpacing(10);
    top->addWidget(bt_PlayList);
    top->addWidget(bt_ControlState);
    auto* middle = new QHBoxLayout;
    for (TOrtButton* b : {bt_Open, bt_Stop, bt_PlayPause, bt_Mute, bt_Shot})
        middle->addWidget(b);
    middle->addSpacing(6);
    middle->addWidget(DisplayPanel);
    middle->addStretch(1);
    middle->addWidget(VolTrack);
    column->addLayout(top);
    column->addLayout(middle);
    column->addWidget(PosTrack);
    panel->installEventFilter(this);

    PosTrack->OnChange = [this](TVxTrackBar* t) {
        if (updating_) return;
        if (t->Tracking()) {
            if (OnSeekPreview) OnSeekPreview(t->value());
        } else if (OnSeekTo) {
            OnSeekTo(t->value());
        }
    };
    PosTrack->OnEndTrack = [this](TVxTrackBar*, bool&) {
        if (OnSeekCommit) OnSeekCommit();
    };
    VolTrack->OnChange = [this](TVxTrackBar* t) {
        if (!updating_ && OnVolume) OnVolume(t->value());
    };
}

TOrtButton* TRemotePanel::Button(const char* name, int tag, int image) {
    auto* b = new TOrtButton(panel_);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("Tag", tag);
    b->SetImageList(&images_);
    b->SetImageIndex(image);
    b->setFocusPolicy(Qt::TabFocus);
    QObject::connect(b, &QPushButton::clicked, this, [this, b] {
        if (OnButton) OnButton(b);
    });
    return b;
}

void TRemotePanel::BuildButtons() {
    bt_Open = Button("bt_Open", cmOpen, riOpen);
    bt_Stop = Button("bt_Stop", cmStop, riStop);
    bt_PlayPause = Button("bt_PlayPause", cmPlay, riPlay);
    bt_Mute = Button("bt_Mute", cmMute, riSound);
    bt_Shot = Button("bt_Shot", cmScreenshot, riShot);
    for (TOrtButton* b : {bt_Open, bt_Stop, bt_PlayPause, bt_Mute, bt_Shot})
        b->setFixedSize(30, 25);
    bt_PlayList = Button("bt_PlayList", cmToolsPane, riTools);
    bt_ControlState = Button("bt_ControlState", cmViewMode, riRemote);
    for (TOrtButton* b : {bt_PlayList, bt_ControlState})
        b->setFixedSize(22, 22);
    bt_PlayList->setCheckable(true);
    bt_Mute->installEventFilter(this);
    // Nothing is open yet.
    for (TOrtButton* b : {bt_Stop, bt_PlayPause, bt_Mute, bt_Shot})
        b->setEnabled(false);
}

void TRemotePanel::SetHints(const std::function<QString(int tag)>& textOf) {
    textOf_ = textOf;
    for (TOrtButton* b : {bt_Open, bt_Stop, bt_PlayPause, bt_Mute, bt_Shot, bt_PlayList, bt_ControlState}) {
        const QString text = textOf(b->property("Tag").toInt()).trimmed();
        b->setToolTip(text);
        b->setAccessibleName(text);
    }
    PosTrack->setAccessibleName(textOf(cmPosition).trimmed());
    VolTrack->setAccessibleName(textOf(cmVolume).trimmed());
}

void TRemotePanel::ShowButtons(const TRemoteButtons& buttons) {
    const bool pause = buttons.PlayPauseTag == cmPause;
    bt_PlayPause->setProperty("Tag", buttons.PlayPauseTag);
    bt_PlayPause->SetImageIndex(pause ? riPause : riPlay);
    if (textOf_) { // the hint names what a click does now
        const QString hint = textOf_(buttons.PlayPauseTag).trimmed();
        bt_PlayPause->setToolTip(hint);
        bt_PlayPause->setAccessibleName(hint);
    }
    bt_PlayPause->setEnabled(buttons.PlayPauseEnabled);
    bt_Stop->setEnabled(buttons.StopEnabled);
    bt_Shot->setEnabled(buttons.ShotEnabled);
    bt_Mute->setEnabled(buttons.MuteEnabled);
    bt_Mute->SetImageIndex(buttons.MuteDown ? riMuted : riSound);
    if (buttons.MuteDown)
        bt_Mute->SetForcedState(bsDown);
    else
        bt_Mute->ClearForcedState();
}

void TRemotePanel::ShowToolsButton(bool enabled, bool down) {
    bt_PlayList->setEnabled(enabled);
    bt_PlayList->setChecked(down);
}

void TRemotePanel::ShowTime(const QString& text) {
    DisplayPanel->SetCaption(text);
}

void TRemotePanel::ShowSeekPercent(int percent) {
    if (PosTrack->Tracking()) return; // the user's drag wins
    updating_ = true;
    PosTrack->setValue(percent);
    updating_ = false;
}

void TRemotePanel::ShowVolume(int volume) {
    if (VolTrack->Tracking()) return;
    updating_ = true;
    VolTrack->setValue(volume);
    updating_ = false;
}

void TRemotePanel::SetTitle(const QString& text) {
    a_pnl_Title->SetCaption(text);
    a_pnl_Title->setAccessibleName(text);
}

bool TRemotePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            if (watched == bt_Mute && OnMuteRightPress) {
                OnMuteRightPress(bt_Mute->mapToGlobal(QPoint(0, 22)));
                return true;
            }
            if (watched == panel_ && OnContextMenu) {
                OnContextMenu(me->globalPos());
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == DisplayPanel) {
        if (OnDisplayDoubleClick) OnDisplayDoubleClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
