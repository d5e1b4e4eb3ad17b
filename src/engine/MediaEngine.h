// TMediaEngine: the playback engine of the main player window.
//
// The engine plays files in slots (the main window uses two, so that a new file opens in one
// while the other fades out). Each open slot owns one GStreamer pipeline (SlotPipeline.h).
// Everything is called on the UI thread and every event is raised there: bus messages arrive
// through the bus bridge as queued calls, the 200 ms tick is a timer of the engine's own
// object. Only OnPCMData runs on a streaming thread.
//
// Operations that take a slot do nothing, or return their "none" value (0, -1, false), for a
// slot number outside 0..SlotCount-1 or a slot that lacks what they need.
//
// Volume levels are hundredths of a decibel (0 full, -10000 silence). The slot's volume is
// that of every audio branch; a stream's volume is that of its own branch (streams count from
// 1 in the order the file offers them).
#pragma once

#include <gst/gst.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ASR_PCMData.h"
#include "engine/EngineTypes.h"
#include "core/MediaKinds.h"

class QObject;
class QTimer;

namespace qv {

class TSlotPipeline;

// One slot (the engine's ADSEngine record).
struct ADSEngine {
    TMediaKind Kind = static_cast<TMediaKind>(0); // 0 while empty
    std::string FileName;                         // cut to 255 bytes at a character boundary
    bool Opened = false;
    std::unique_ptr<TSlotPipeline> Graph;
    bool VideoWindow = false; // the picture goes to the owner's window
    int SavedVolume = kLevelSilence;
    int AspectMode = amLetterBox;
    std::int64_t DurationMs = 0;
    std::unique_ptr<TPCMCallBack> PcmCallback;
    // Not in the historical record: the run state the owner asked for (the pipeline's own
    // state lags behind asynchronous changes), the generation that stale bus events are
    // compared with, the rectangle and the pointer state of the video.
    TPlayState State = psNone;
    unsigned Generation = 0;
    TVideoRect VideoRect;
    bool CursorHidden = false;
};

class TMediaEngine {
public:
    // notifyWindow: the owner's main window; videoOwner: the native window the video of a slot
    // is drawn into (0: no video output, pictures are decoded in real time and discarded).
    TMediaEngine(TVideoWindow notifyWindow, TVideoWindow videoOwner);
    virtual ~TMediaEngine();
    TMediaEngine(const TMediaEngine&) = delete;
    TMediaEngine& operator=(const TMediaEngine&) = delete;

    // Slots. SetSlotCount(0) does nothing; otherwise n fresh slots (no graph is closed: call it
    // before anything is opened).
    void SetSlotCount(int n);
    int SlotCount() const { return static_cast<int>(Slots.size()); }

    // Opens fileName in the slot and reports every step through OnProgress. videoWindow is set
    // to the window the picture goes to when there is one, otherwise left alone.
    bool OpenMedia(const std::string& fileName, int slot, bool autoPlay, TVideoWindow& videoWindow);
    bool OpenMedia(const std::string& fileName, int slot, bool autoPlay);
    void CloseMedia(int slot);
    bool IsOpened(int slot) const;
    TMediaKind SlotKind(int slot) const;
    bool HasMidi() const;

    // Video.
    void SetVideoRect(int slot, const TVideoRect& rect);
    bool GetVideoSize(int slot, int& width, int& height) const;
    // The native window the on-screen display draws over (the video owner) for an open video
    // slot, 0 otherwise.
    TVideoWindow GetVideoDC(int slot) const;
    TVideoWindow NotifyWindow() const { return NotifyWnd; }
    void SetAspectMode(int slot, int mode);
    // The key colour (0x00RRGGBB) the OSD paints its background with: always 0 (black), as the
    // video is drawn by its own window and nothing is keyed.
    std::uint32_t GetColorKey(int slot) const;
    int IsCursorVisible(int slot) const; // -1 shown (or no video), 0 hidden
    void ShowCursor(int slot, bool visible);

    // The pipeline's elements, recursively (flag: it has properties worth a dialog), and the
    // properties dialog of one of them through OnFilterProperties.
    void ListFilters(int slot, std::vector<TFilterEntry>& list) const;
    void ShowFilterProperties(int slot, const std::string& filterName);

    // State and transport.
    TPlayState GetPlayState(int slot) const;
    bool IsPlaying(int slot) const;
    void PlayPause(int slot, bool pause);
    void Stop(int slot); // paused at 0, first frame kept
    std::int32_t Duration(int slot) const;
    std::int32_t Position(int slot) const;
    int PositionPercent(int slot) const;
    void SeekTo(int slot, std::int64_t ms);
    void SeekPercent(int slot, double percent);

    // Volume.
    void SetVolume(int slot, int volume);
    void SetStreamVolume(int slot, int volume, int n);
    void SetVolumeLevel(int slot, int level);
    int GetVolumeLevel(int slot);
    int GetStreamVolumeLevel(int slot, int n);
    void SetStreamVolumeLevel(int slot, int level, int n);
    int AudioStreamCount(int slot) const;
    GstElement* FindAudioRenderer(int slot, int n) const; // the n-th stream's volume element

    // Fades: synchronous loops on the calling thread (FadeStep per FadeDelay ms).
    void SetFadeSpeed(int speed);
    int FadeStep() const;
    void FadeOut(int slot, int mode);
    void FadeIn(int slot);
    void FadeInStream(int slot, int n);
    void FadeInLevel(int slot);

    // Devices. The lists are built when the engine is created.
    bool GetAudioDevices(std::vector<std::string>& strings) const;
    bool GetMidiDevices(std::vector<std::string>& strings) const;
    void SelectAudioDevice(int index);
    void SelectMidiDevice(int index);
    bool DspAvailable() const { return true; } // the PCM tap is part of every build

    int SavedVolume(int slot) const;

    // Events (each optional; set them on the UI thread, OnPCMData before opening).
    TCompleteEvent OnComplete;
    TStateChangeEvent OnStateChange;
    TTickEvent OnTick;
    TFileChangeEvent OnFileChange;
    TPCMDataEvent OnPCMData;
    TProgressEvent OnProgress;
    TGetVideoRectEvent OnGetVideoRect;
    TVideoSizeEvent OnVideoSize;
    TFilterPropertiesEvent OnFilterProperties;
    TShowCursorEvent OnShowCursor;

    int DefaultAspectMode = amLetterBox;
    int FadeDelay = 5;              // ms per fade iteration
    int PrerollTimeoutMs = 8000;    // a file that does not preroll by then fails with code 100
    bool ForceNullAudio = false;    // play into a real-time null sink whatever devices exist
    std::string ClosedName = "..."; // the name OnFileChange reports when a slot closes

protected:
    // The quick-view engine's flavour: one slot, the slot always closed before an open (code 1
    // only when something was open, code 2 always), no PCM tap stage, and OnVideoRect.
    struct TFlavour {
        bool quick = false;
    };
    TMediaEngine(TVideoWindow notifyWindow, TVideoWindow videoOwner, TFlavour flavour);
    // Quick flavour only: after the video's size is known the owner may change the rectangle.
    TVideoRectEvent OnVideoRect;

private:
    void Construct();
    bool Valid(int slot) const { return slot >= 0 && slot < SlotCount(); }
    void Report(int slot, const std::string& fileName, bool ok, int code, int step) const;
    void RaiseState(int slot, bool active, int state) const;
    void HandleGraphEvent(int slot, unsigned generation, int event);
    void Tick();
    void Dismantle(ADSEngine& s);
    bool GraphLevel(const ADSEngine& s, int& level) const;
    void SetGraphLevel(ADSEngine& s, int level);
    void ApplyVideoGeometry(ADSEngine& s);
    void FadeWait() const;
    void RunSlot(ADSEngine& s);
    void PauseSlot(ADSEngine& s);
    bool FadeAllowed(const ADSEngine& s) const;

    TFlavour Flavour;
    TVideoWindow NotifyWnd = 0;
    TVideoWindow VideoOwner = 0;
    std::vector<ADSEngine> Slots;
    std::unique_ptr<QObject> UtilWnd; // receives queued bus events; parent of the tick timer
    QTimer* TickTimer = nullptr;
    int FadePeriod = 60;
    std::chrono::steady_clock::time_point OpenStart;

    std::vector<std::string> AudioDeviceNames; // devices only, without the list's first line
    std::vector<std::string> AudioNames;       // the list shown to the user
    int AudioIndex = 0;
    std::string AudioName;
    std::vector<std::string> MidiDeviceNames;
    std::vector<std::string> MidiNames;
    int MidiIndex = 0; // the chosen sequencer port (0: the software synthesizer)
};

} // namespace qv
