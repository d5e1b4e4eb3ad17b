/*
 * Builds the playlist pane, the information view with its controller, and the tag pane with its
 * logic, then registers them with the window's dispatcher concerns, playback control and session.
 * The destructor clears each of those registrations. The info view's status and title hooks go
 * through this object's own OnStatus and OnTitle, which are tested on every call, so the window
 * may set them after construction. Playback signals reach the info controller and the tag pane.
 * The window's tool-page, settings, language and close notices are passed on to the panes that use
 * them.
 */
#include "windows/main/MainPanes.h"

#include "engine/DiscovererDetector.h"
#include "windows/main/InfoPane.h"
#include "windows/main/PlaylistPane.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/TagPane.h"

namespace qv {

// tagLogic_ is built in the initializer list, so the body can configure it before the tag pane
// that takes it by reference is made.
TMainPanes::TMainPanes(ZIDezeZeva& window) : window_(window), tagLogic_(window.State()) {
    // Files without a reader of our own (MPEG, Matroska ...) are described by GStreamer's
    // discoverer, for the playlist's entries and for the information pages.
    InstallDiscovererDetector();
    PlaybackControl& playback = window.Playback();
    playlist_ = std::make_unique<TPlaylistPane>(window, window.Widgets(), window.State(), window.List(),
                                                playback, window.DialogRunner(), window.Settings());
    infoView_ = std::make_unique<TInfoPane>(window.Widgets());
    // Forwarding through this object lets the window attach or replace its hooks at any time; an
    // unset hook drops the text.
    infoView_->OnStatus = [this](const QString& text) {
        if (OnStatus) OnStatus(text);
    };
    infoView_->OnTitle = [this](const QString& text) {
        if (OnTitle) OnTitle(text);
    };
    info_ = std::make_unique<InfoController>(window.State(), window.List(), *infoView_, window.Settings());
    tagLogic_.SetPlayback(&playback);
    // Any rewrite invalidates the info controller, whichever file was rewritten, because the name
    // argument is ignored; info_ is already set when this can run.
    tagLogic_.OnRewritten = [this](const std::string&) { info_->Invalidate(); };
    tags_ = std::make_unique<TTagPane>(window.Widgets(), window.State(), tagLogic_, window.DialogRunner());

    // Each pointer registered from here to the end of the block is reset to null in the
    // destructor, so none outlives this object.
    TConcerns& concerns = window.Dispatcher().Concerns();
    concerns.Playlist = playlist_.get();
    concerns.Info = this;
    playback.SetPlaylistPane(playlist_.get());
    window.Session().SetPlaylistPane(playlist_.get());

    // In the file manager's viewer a MIDI file added to the list while it plays takes its length
    // from the engine.
    if (window.Host() && window.Host()->Mode() == THostMode::InLister) {
        // The lambda holds playback by reference; the destructor resets OnNeedDuration, whichever
        // mode was active, so the hook cannot outlast this object.
        window.List().OnNeedDuration = [&playback](TVXList&, const std::string& file, double& seconds) {
            playback.AnswerDuration(file, seconds);
        };
    }

    connect(&playback, &PlaybackControl::fileOpened, this, [this] { info_->FileOpened(); });
    connect(&playback, &PlaybackControl::tagFileChanged, this,
            [this](const QString& name) { tags_->FileChanged(name.toStdString()); });
}

TMainPanes::~TMainPanes() {
    TConcerns& concerns = window_.Dispatcher().Concerns();
    concerns.Playlist = nullptr;
    concerns.Info = nullptr;
    window_.Playback().SetPlaylistPane(nullptr);
    window_.Session().SetPlaylistPane(nullptr);
    window_.List().OnNeedDuration = nullptr;
}

bool TMainPanes::CopyInfo() {
    return info_->CopyInfo();
}

bool TMainPanes::CanTag() const {
    return tagLogic_.CanTag();
}

void TMainPanes::ToolModeShown(int mode) {
    info_->ToolModeShown(mode);
    tags_->ToolModeShown(mode);
    // Only the playlist page refills its list on being shown; the info and tag panes are told of
    // every mode.
    if (mode == tmPlaylist) playlist_->RefillList();
}

void TMainPanes::ApplySettings() {
    playlist_->ApplyLook();
}

void TMainPanes::ApplyLanguage() {
    playlist_->ApplyLanguage();
    tags_->ApplyLanguage();
}

void TMainPanes::Abort() {
    playlist_->Abort();
}

} // namespace qv
