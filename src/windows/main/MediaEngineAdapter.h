// IEngine over the full engine (TMediaEngine). The adapter owns the engine: the window frees
// both together. The engine's other hooks (the filter properties dialog, the pointer over the
// video, the PCM tap) are set on Engine() by the widget layer.
#pragma once

#include <memory>

#include "engine/MediaEngine.h"
#include "windows/main/IEngine.h"

namespace qv {

class MediaEngineAdapter final : public IEngine {
public:
    explicit MediaEngineAdapter(std::unique_ptr<TMediaEngine> engine);
    // Disconnects the events before the engine goes, so that the states of the slots it closes
    // on its way out reach nobody.
    ~MediaEngineAdapter() override;
    MediaEngineAdapter(const MediaEngineAdapter&) = delete;
    MediaEngineAdapter& operator=(const MediaEngineAdapter&) = delete;

    TMediaEngine& Engine() { return *engine_; }

    void SetEvents(IEngineEvents* events) override;

    bool OpenMedia(const std::string& fileName, int slot, bool autoPlay) override;
    void CloseMedia(int slot) override;
    bool IsOpened(int slot) const override;
    TMediaKind SlotKind(int slot) const override;
    bool HasMidi() const override;
    bool HasVideoWindow(int slot) const override;
    bool GetVideoSize(int slot, int& width, int& height) const override;

    bool IsPlaying(int slot) const override;
    void PlayPause(int slot, bool pause) override;
    void Stop(int slot) override;
    void FadeOut(int slot, int mode) override;
    void FadeIn(int slot) override;
    void FadeInStream(int slot, int n) override;

    void SetVolume(int slot, int volume) override;
    void SetStreamVolume(int slot, int volume, int n) override;
    void MuteStream(int slot, int n) override;
    int AudioStreamCount(int slot) const override;

    std::int32_t Duration(int slot) const override;
    std::int32_t Position(int slot) const override;
    int PositionPercent(int slot) const override;
    void SeekPercent(int slot, int percent) override;
    void SeekTo(int slot, std::int64_t ms) override;

    void SetAspectMode(int slot, int mode) override;
    void SetDefaultAspectMode(int mode) override;

    std::vector<TFilterEntry> ListFilters(int slot) const override;
    void ShowFilterProperties(int slot, const std::string& name) override;

    std::vector<std::string> AudioDevices() const override;
    std::vector<std::string> MidiDevices() const override;
    void SelectAudioDevice(int index) override;
    void SelectMidiDevice(int index) override;

private:
    std::unique_ptr<TMediaEngine> engine_;
};

} // namespace qv
