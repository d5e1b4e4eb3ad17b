// TAStreamsForm, the streams dialog (the main window's "Advanced" item of its audio menu): for
// each audio stream of the playing file a volume relative to the master volume and a mute
// switch, in effect at once, and whether they are kept per file. A view of TStreamsModel
// (StreamsModel.h).
//
// Escape and Enter close it with the changes kept, as closing the window does; nothing is
// undone. When the window moves on to another file meanwhile, it closes by itself.
#pragma once

#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "windows/dialogs/logic/StreamsModel.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace qv {

class TVxTrackBar;

class TAStreamsForm : public QDialog {
public:
    // How often the dialog looks whether the window still shows its file.
    static constexpr int kFileCheckMs = 200;

    // settings: the window's (the texts and the keep switch).
    TAStreamsForm(QWidget* owner, TSettingsContext& settings, std::vector<TStreamState>& streams, int count,
                  const std::string& streamKey, TStreamsModel::TApplyVolume applyVolume);

    TStreamsModel& Model() { return model_; }
    TVxTrackBar* OffsetTrack() const { return offsetTrack_; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StreamsComboChange();
    void ShowVolume();

    TStreamsModel model_;
    bool syncing_ = false;
    bool closed_ = false;
    TVxTrackBar* offsetTrack_ = nullptr;
    QLabel* lOffset_ = nullptr;
    QCheckBox* muteCheck_ = nullptr;
    QCheckBox* saveLoadCheck_ = nullptr;
    QComboBox* streamsCombo_ = nullptr;
    QTimer fileCheck_;
};

// The dialog over the window's stream records, not yet shown; none when the file has no audio
// stream (count <= 0).
std::unique_ptr<TAStreamsForm> ShowStreams(QWidget* owner, TSettingsContext& settings,
                                           std::vector<TStreamState>& streams, int count,
                                           const std::string& streamKey,
                                           TStreamsModel::TApplyVolume applyVolume);

} // namespace qv
