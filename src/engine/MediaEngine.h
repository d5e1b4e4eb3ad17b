// TMediaEngine: the playback engine of the main player window.
//
// Slots. The engine plays files in slots numbered from 0 (the main window uses two, so that a
// new file opens in one while the other fades out). A slot is empty, open (IsOpened: a complete
// pipeline with a known length, running, paused or stopped) or opening (inside OpenMedia).
// Operations that take a slot do nothing, or return their "none" value (0, -1, false, ""), for a
// slot number outside 0..SlotCount()-1 or a slot that lacks what they need; only open slots
// answer the transport operations.
//
// Threads. Every operation is called on the owner's (UI) thread and every event is raised there:
// bus messages arrive as queued calls, the 200 ms tick is a timer of the engine's own. Only
// OnPCMData runs on a streaming thread.
//
// Events are optional handlers of the owner (std::function; unset ones are skipped). A handler
// may call back into the engine and may let pending events run: a command that arrives while a
// file is being opened or closed (a close, another open, a stop, even the engine's deletion)
// takes effect, and the open or close that was interrupted gives up quietly (OpenMedia returns
// false) instead of finishing over it. A slot never claims a file that it does not play.
//
// Volume levels are hundredths of a decibel (0 full, -10000 silence; kLevelFloor -6000 is user
// volume 0). The slot's volume is that of every audio stream; a stream's volume is that of its
// own branch (streams count from 1 in the order the file offers them).
//
// Errors reach the owner as step reports of OpenMedia (codes below), as OnStateChange(slot,
// false, scClosed) when a playing file fails, and as ErrorText(slot) for the status line.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MediaKinds.h"
#include "engine/EngineTypes.h"

class QObject;
class QTimer;
// FindAudioRenderer hands out an element; its users include GStreamer's headers themselves.
typedef struct _GstElement GstElement;

namespace qv {

struct ADSEngine;
class TEventReceiver;

class TMediaEngine {
public:
    // notifyWindow: the owner's main window; videoOwner: the native window the video of a slot
    // is drawn into (0: no video output, pictures are decoded in real time and discarded).
    TMediaEngine(TVideoWindow notifyWindow, TVideoWindow videoOwner);
    virtual ~TMediaEngine();
    TMediaEngine(const TMediaEngine&) = delete;
    TMediaEngine& operator=(const TMediaEngine&) = delete;

    // --- Slots ---------------------------------------------------------------------------------
    // SetSlotCount(0) does nothing; otherwise n fresh empty slots replace the old ones (their
    // files are closed without events: call it before anything is opened).
    void SetSlotCount(int n);
    int SlotCount() const;

    // Opens fileName in the slot; true when the slot is open with it on return.
    // - A missing or empty file: false, nothing reported.
    // - A slot out of range: OnProgress(slot, name, false, ocInvalidSlot, 0, 0), false.
    // - A video file first closes every slot that holds a video; an open slot is closed first
    //   (codes 1 and 2).
    // - Every step is reported through OnProgress (codes in EngineTypes.h, text id 3000 + code):
    //   3 pipeline, 4 video output (video kinds), 5, 6/101 chosen audio device, 7 MIDI port,
    //   8 PCM tap, 9 video link, 10 before and 11 after rendering, 12 video window, 13 started
    //   (autoPlay), 14 events, 15 opened (step 100). A failure reports code 100 with ok false at
    //   the step it happened (step 11: nothing decodable or no preroll within
    //   PrerollTimeoutMs; step 13: no length); a file of which some stream cannot be decoded
    //   reports code 100 with ok true and opens with the rest.
    // - On success: OnStateChange(slot, true, scOpened), OnFileChange(slot, name, true), report 15.
    // - A file of kind other that shows a picture becomes a video slot (SlotKind mkVideo); a file
    //   of kind audio never shows one, and its video streams are not decoded at all.
    // videoWindow is set to the window the picture goes to when there is one, else left alone.
    bool OpenMedia(const std::string& fileName, int slot, bool autoPlay, TVideoWindow& videoWindow);
    bool OpenMedia(const std::string& fileName, int slot, bool autoPlay);
    // Empties the slot: OnFileChange(slot, ClosedName, false), the pipeline stops and goes, then
    // OnStateChange(slot, false, scClosed). Also for an empty slot (the events all the same).
    void CloseMedia(int slot);
    bool IsOpened(int slot) const;
    TMediaKind SlotKind(int slot) const;  // 0 while empty
    std::string FileName(int slot) const; // the open file, cut to 255 bytes; "" while empty
    bool HasMidi() const;                 // some slot holds a MIDI file
    // The text of the last error of the slot's file (a failed open, or the stream error that
    // closed it), in GStreamer's words, for the status line; "" when none. Kept until the slot
    // opens its next file.
    std::string ErrorText(int slot) const;

    // --- Video -------------------------------------------------------------------------------
    // The owner's rectangle for the slot's picture (left, top, width = right, height = bottom).
    void SetVideoRect(int slot, const TVideoRect& rect);
    // The native size of an open video slot's picture; false (0, 0) otherwise.
    bool GetVideoSize(int slot, int& width, int& height) const;
    // The native window the on-screen display draws over (the video owner) for an open video
    // slot, 0 otherwise.
    TVideoWindow GetVideoDC(int slot) const;
    TVideoWindow NotifyWindow() const { return NotifyWnd; }
    // amStretched, amLetterBox or amCrop; a standing picture is drawn again in the new shape.
    void SetAspectMode(int slot, int mode);
    // The key colour (0x00RRGGBB) the OSD paints its background with: always 0 (black), as the
    // video is drawn by its own window and nothing is keyed.
    std::uint32_t GetColorKey(int slot) const;
    int IsCursorVisible(int slot) const;     // -1 shown (or no video), 0 hidden
    void ShowCursor(int slot, bool visible); // through OnShowCursor

    // --- Elements ----------------------------------------------------------------------------
    // The pipeline's elements, recursively (flag: it has properties worth a dialog); empty
    // without a pipeline. ShowFilterProperties hands the named element's properties (read now)
    // to OnFilterProperties with a setter for the writable ones.
    void ListFilters(int slot, std::vector<TFilterEntry>& list) const;
    void ShowFilterProperties(int slot, const std::string& filterName);

    // --- State and transport -----------------------------------------------------------------
    // psNone without a pipeline or a length; psStopped before the first run; then psRunning or
    // psPaused (Stop leaves it paused at 0 with the first picture shown).
    TPlayState GetPlayState(int slot) const;
    bool IsPlaying(int slot) const;
    // pause on a running slot: paused, scPaused; !pause on a stopped or paused slot: running,
    // scRunning; otherwise nothing.
    void PlayPause(int slot, bool pause);
    void Stop(int slot); // paused at 0, scStopped
    // Milliseconds (the low 32 bits). The length is read at open and again whenever GStreamer
    // says it changed; for MPEG program streams and MPEG audio without a VBR header it comes from
    // our own readers.
    std::int32_t Duration(int slot) const;
    std::int32_t Position(int slot) const;
    int PositionPercent(int slot) const; // round(position / duration * 100), halves to even
    void SeekTo(int slot, std::int64_t ms);
    void SeekPercent(int slot, double percent); // no range check: the pipeline gets what is asked

    // --- Volume ------------------------------------------------------------------------------
    void SetVolume(int slot, int volume);              // 0..100 (clamped) as volume * 60 - 6000
    void SetStreamVolume(int slot, int volume, int n); // likewise for stream n only
    void SetVolumeLevel(int slot, int level);
    int GetVolumeLevel(int slot);                          // the first stream's; also kept as saved
    int GetStreamVolumeLevel(int slot, int n);             // 0 when there is no stream n
    void SetStreamVolumeLevel(int slot, int level, int n); // a level above 0 is refused
    int AudioStreamCount(int slot) const;
    GstElement* FindAudioRenderer(int slot, int n) const; // stream n's volume element, or null
    int SavedVolume(int slot) const; // the last level set or read; the level before a fade-out

    // --- Fades -------------------------------------------------------------------------------
    // A fade is one smooth ramp, applied to every sample, through the levels the historical
    // stepwise loop set (FadeStep every FadeDelay ms: about 300 ms over the 60 dB from full
    // volume). The calls are synchronous: they return once the ramp has been heard, and the
    // owner relies on that (e.g. before it closes the old slot). Nothing else runs meanwhile.
    void SetFadeSpeed(int speed); // FadePeriod = round(6000 / speed) within 60..5999 (else 5400)
    int FadeStep() const;         // round(6000 / FadePeriod) within 1..99
    // Down to below -6000 when the slot is running and has audio (the level before is kept as
    // SavedVolume), then the mode's action whether or not it faded: fmClose closes, fmStop pauses
    // at 0 (scStopped), fmPause pauses (scPaused).
    void FadeOut(int slot, int mode);
    // From -6000 up to the slot's level (or SavedVolume, when that differs and is above -1000),
    // starting the slot when it is not running; scRunning. Nothing when the level cannot be read.
    void FadeIn(int slot);
    // The same for stream n; SavedVolume follows the ramp.
    void FadeInStream(int slot, int n);
    // The same for the slot's level read as GetVolumeLevel does (0 when unreadable).
    void FadeInLevel(int slot);

    // --- Devices -----------------------------------------------------------------------------
    // The lists the settings dialog shows, built when the engine is created: "< Default device >"
    // and the devices, or the one "none" text. An index i >= 1 names device i - 1; an index past
    // the list is ignored. The chosen audio device is looked for by name at every open among the
    // devices present then (a device that went away plays on the default output, one that came
    // back is used again); the default output is the desktop's when any audio device is present
    // at the open, else a null output that keeps real time.
    bool GetAudioDevices(std::vector<std::string>& strings) const;
    bool GetMidiDevices(std::vector<std::string>& strings) const;
    void SelectAudioDevice(int index);
    void SelectMidiDevice(int index);
    bool DspAvailable() const { return true; } // the PCM tap is part of every build

    // --- Events ------------------------------------------------------------------------------
    // Set them on the UI thread. OnPCMData is taken by a slot when it opens a file and kept until
    // the file is closed: set it before opening (a slot opened without it converts nothing for a
    // tap), and close the slots before what it calls goes away.
    TCompleteEvent OnComplete; // end of a file; closeIt false keeps the slot open
    TStateChangeEvent OnStateChange;
    TTickEvent OnTick; // every 200 ms per playing slot
    TFileChangeEvent OnFileChange;
    TPCMDataEvent OnPCMData;   // on a streaming thread: interleaved S16 of the mixed audio
    TProgressEvent OnProgress; // the steps of OpenMedia
    TGetVideoRectEvent OnGetVideoRect;
    TVideoSizeEvent OnVideoSize;
    TFilterPropertiesEvent OnFilterProperties;
    TShowCursorEvent OnShowCursor;

    int DefaultAspectMode = amLetterBox; // given to a slot at creation and at every close
    int FadeDelay = 5;                   // ms per fade iteration
    int PrerollTimeoutMs = 8000;         // a file that does not preroll by then fails with code 100
    bool ForceNullAudio = false;         // play into a real-time null sink whatever devices exist
    std::string ClosedName = "...";      // the name OnFileChange reports when a slot closes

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
    ADSEngine* SlotAt(int slot);
    const ADSEngine* SlotAt(int slot) const;
    int EventSlot(int slot) const;
    unsigned NewSerial() { return ++Serial; }
    static bool Holds(const TMediaEngine* engine, int slot, unsigned ticket, const std::weak_ptr<char>& life);
    bool CloseSlot(int slot, unsigned ticket);
    void Report(int slot, const std::string& fileName, bool ok, int code, int step);
    void RaiseState(int slot, bool active, int state);
    void HandleGraphEvent(int slot, unsigned generation, int event, const std::string& text);
    void Tick();
    void Dismantle(ADSEngine& s);
    bool GraphLevel(const ADSEngine& s, int& level) const;
    void SetGraphLevel(ADSEngine& s, int level);
    std::vector<int> AllStreams(const ADSEngine& s) const;
    void PlayRamp(ADSEngine& s, const std::vector<int>& streams, const std::vector<int>& levels);
    void FadeUp(int slot, int stream, bool strict);
    void ApplyVideoGeometry(ADSEngine& s);
    void RunSlot(ADSEngine& s);
    void PauseSlot(ADSEngine& s);

    TFlavour Flavour;
    TVideoWindow NotifyWnd = 0;
    TVideoWindow VideoOwner = 0;
    std::vector<ADSEngine> Slots;
    std::unique_ptr<QObject> UtilWnd; // receives queued bus events; parent of the tick timer
    std::shared_ptr<TEventReceiver> Receiver;
    QTimer* TickTimer = nullptr;
    int FadePeriod = 60;
    std::chrono::steady_clock::time_point OpenStart;
    unsigned Serial = 0;        // tickets and generations
    std::shared_ptr<char> Life; // gone with the engine: an interrupted call sees it

    std::vector<std::string> AudioNames;       // the list shown to the user
    std::vector<std::string> AudioDeviceNames; // devices only, without the list's first line
    int AudioIndex = 0;
    std::string AudioName;
    std::vector<std::string> MidiDeviceNames;
    std::vector<std::string> MidiNames;
    int MidiIndex = 0; // the chosen sequencer port (0: the software synthesizer)
};

} // namespace qv
