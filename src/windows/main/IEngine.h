// The playback engine as the main window's playback control uses it: the operations and events
// of the full engine (TMediaEngine) that the window needs, and nothing of how the engine is
// built. MediaEngineAdapter puts it over the real engine; the tests of the playback rules use a
// fake.
//
// Contract (the engine's own):
//  - slots are numbered from 0; an operation on a slot outside the engine's slots, or on a slot
//    without what it needs, does nothing and answers "none" (false, 0);
//  - every call and every event runs on the window's thread; events may be raised from inside
//    the calls (OpenMedia reports its steps and the opened state, CloseMedia the closed state,
//    PlayPause/FadeIn/FadeOut/Stop the new state);
//  - FadeOut and FadeIn are synchronous: the volume is down (up) when they return; FadeOut
//    then does what mode says (fmClose closes the slot, fmStop rewinds and stops, fmPause
//    pauses);
//  - volumes are the user's 0..100 scale (values outside are held at the ends).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/MediaKinds.h"
#include "engine/EngineTypes.h"

namespace qv {

// The window's handlers of the engine's events (the engine's OnStateChange, OnComplete, OnTick,
// OnProgress, OnGetVideoRect and OnVideoSize).
class IEngineEvents {
public:
    virtual ~IEngineEvents() = default;

    virtual void EngineStateChanged(int slot, bool active, int code) = 0;
    // End of media in a slot; closeSlot starts true (the engine closes the slot afterwards
    // unless the handler opened another file in it).
    virtual void EngineComplete(bool& closeSlot, int slot) = 0;
    virtual void EngineTick(int slot) = 0;
    virtual void EngineProgress(int slot, const std::string& fileName, bool ok, int code, int step,
                                double elapsedMs) = 0;
    virtual void EngineVideoRect(TVideoRect& rect) = 0;
    virtual void EngineVideoSize(int slot, const std::string& fileName, int width, int height) = 0;
};

class IEngine {
public:
    virtual ~IEngine() = default;

    // Routes the engine's events to events (null: no events reach anyone).
    virtual void SetEvents(IEngineEvents* events) = 0;

    virtual bool OpenMedia(const std::string& fileName, int slot, bool autoPlay) = 0;
    virtual void CloseMedia(int slot) = 0;
    virtual bool IsOpened(int slot) const = 0;
    virtual TMediaKind SlotKind(int slot) const = 0;
    virtual bool HasMidi() const = 0;
    // The slot's picture is shown in the video area (an open video slot).
    virtual bool HasVideoWindow(int slot) const = 0;
    virtual bool GetVideoSize(int slot, int& width, int& height) const = 0;

    virtual bool IsPlaying(int slot) const = 0;
    virtual void PlayPause(int slot, bool pause) = 0;
    virtual void Stop(int slot) = 0;
    virtual void FadeOut(int slot, int mode) = 0;
    virtual void FadeIn(int slot) = 0;
    virtual void FadeInStream(int slot, int n) = 0;

    virtual void SetVolume(int slot, int volume) = 0;
    virtual void SetStreamVolume(int slot, int volume, int n) = 0;
    // Silences stream n (0: the whole slot); the next SetVolume/SetStreamVolume gives it back.
    // Volume 0 is only -60 dB: a muted stream must be silent.
    virtual void MuteStream(int slot, int n) = 0;
    virtual int AudioStreamCount(int slot) const = 0;

    virtual std::int32_t Duration(int slot) const = 0;
    virtual std::int32_t Position(int slot) const = 0;
    virtual int PositionPercent(int slot) const = 0;
    virtual void SeekPercent(int slot, int percent) = 0;
    virtual void SeekTo(int slot, std::int64_t ms) = 0;

    virtual void SetAspectMode(int slot, int mode) = 0;
    virtual void SetDefaultAspectMode(int mode) = 0;

    virtual std::vector<TFilterEntry> ListFilters(int slot) const = 0;
    virtual void ShowFilterProperties(int slot, const std::string& name) = 0;

    virtual std::vector<std::string> AudioDevices() const = 0;
    virtual std::vector<std::string> MidiDevices() const = 0;
    virtual void SelectAudioDevice(int index) = 0;
    virtual void SelectMidiDevice(int index) = 0;
};

} // namespace qv
