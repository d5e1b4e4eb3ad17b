// TMediaEngineFast: the engine of the quick-view window. It is the full engine cut down to one
// slot: every event carries the slot number -100, an open always closes the slot first (code 1
// only when a file was open, code 2 always), there is no PCM tap, no per-stream volume, no
// element list, colour key, cursor or video size query, and OnVideoRect lets the owner adjust
// the rectangle once the video's size is known.
//
// StartQuickEngine builds the engine on the caller's thread, applies the engine settings and
// hands it to OnReady before it returns; the owner keeps and frees the engine.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/MediaEngine.h"

namespace qv {

class TMediaEngineFast : protected TMediaEngine {
public:
    TMediaEngineFast(TVideoWindow notifyWindow, TVideoWindow videoOwner);
    ~TMediaEngineFast() override;

    bool OpenMedia(const std::string& fileName, TVideoWindow& videoWindow, bool autoPlay) {
        return TMediaEngine::OpenMedia(fileName, 0, autoPlay, videoWindow);
    }
    void CloseMedia() { TMediaEngine::CloseMedia(0); }
    bool IsOpened() const { return TMediaEngine::IsOpened(0); }
    TMediaKind Kind() const { return SlotKind(0); }
    std::string FileName() const { return TMediaEngine::FileName(0); }
    std::string ErrorText() const { return TMediaEngine::ErrorText(0); }
    static TMediaKind MediaKindOf(const std::string& fileName) { return qv::MediaKindOf(fileName); }

    TPlayState GetPlayState() const { return TMediaEngine::GetPlayState(0); }
    bool IsPlaying() const { return TMediaEngine::IsPlaying(0); }
    void PlayPause(bool pause) { TMediaEngine::PlayPause(0, pause); }
    void Stop() { TMediaEngine::Stop(0); }
    std::int32_t Duration() const { return TMediaEngine::Duration(0); }
    std::int32_t Position() const { return TMediaEngine::Position(0); }
    int PositionPercent() const { return TMediaEngine::PositionPercent(0); }
    void SeekTo(std::int64_t ms) { TMediaEngine::SeekTo(0, ms); }
    void SeekPercent(double percent) { TMediaEngine::SeekPercent(0, percent); }

    void SetVolume(int volume) { TMediaEngine::SetVolume(0, volume); }
    void SetVolumeLevel(int level) { TMediaEngine::SetVolumeLevel(0, level); }
    int GetVolumeLevel() { return TMediaEngine::GetVolumeLevel(0); }
    int SavedVolume() const { return TMediaEngine::SavedVolume(0); }

    void FadeOut(int mode) { TMediaEngine::FadeOut(0, mode); }
    void FadeIn() { TMediaEngine::FadeIn(0); }
    void FadeInLevel() { TMediaEngine::FadeInLevel(0); }
    using TMediaEngine::FadeStep;
    using TMediaEngine::SetFadeSpeed;

    void SetAspectMode(int mode) { TMediaEngine::SetAspectMode(0, mode); }
    void SetVideoRect(const TVideoRect& rect) { TMediaEngine::SetVideoRect(0, rect); }
    using TMediaEngine::NotifyWindow;

    using TMediaEngine::GetAudioDevices;
    using TMediaEngine::GetMidiDevices;
    using TMediaEngine::SelectAudioDevice;
    using TMediaEngine::SelectMidiDevice;

    using TMediaEngine::OnComplete;
    using TMediaEngine::OnFileChange;
    using TMediaEngine::OnGetVideoRect;
    using TMediaEngine::OnProgress;
    using TMediaEngine::OnStateChange;
    using TMediaEngine::OnTick;
    using TMediaEngine::OnVideoRect;

    using TMediaEngine::ClosedName;
    using TMediaEngine::DefaultAspectMode;
    using TMediaEngine::FadeDelay;
    using TMediaEngine::ForceNullAudio;
    using TMediaEngine::PrerollTimeoutMs;
};

// The start-up object of the quick-view engine. No thread is started: Execute runs its body on
// the calling thread, so that the engine, its timer and its queued events belong to the quick
// view's thread.
class TMediaEngineThread {
public:
    using TOnReady = std::function<void(std::unique_ptr<TMediaEngineFast> engine)>;

    // fadeFlags and aspectMode are the process-wide settings values the body sets.
    TMediaEngineThread(std::uint8_t& fadeFlags, std::uint8_t& aspectMode)
        : FadeFlags(fadeFlags), AspectMode(aspectMode) {}
    void Execute();

    TOnReady OnReady;
    std::string FileName; // kept, not used by the body
    TVideoWindow VideoOwner = 0;
    TVideoWindow NotifyWnd = 0;
    std::string IniFile; // the settings file the body reads

private:
    std::uint8_t& FadeFlags;
    std::uint8_t& AspectMode;
};

// Reads the ENGINE settings of settingsFile (M_SEEKFADE, M_STARTFADE, M_STOPFADE into fadeFlags,
// ARATIO into aspectMode and the engine's default aspect mode, DEV_AUDIO and DEV_MIDI into the
// device choice), then calls onReady with the engine before it returns.
void StartQuickEngine(const std::string& fileName, TVideoWindow videoOwner, TVideoWindow notifyWnd,
                      const TMediaEngineThread::TOnReady& onReady, std::uint8_t& fadeFlags,
                      std::uint8_t& aspectMode, const std::string& settingsFile);

} // namespace qv
