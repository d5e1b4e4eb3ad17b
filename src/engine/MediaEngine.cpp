// Construction, slots, opening and closing, graph events, the tick and the devices of
// TMediaEngine.
#include "engine/MediaEngine.h"

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/BusBridge.h"
#include "engine/ElementProperties.h"
#include "engine/EngineSlot.h"
#include "engine/MediaDevices.h"
#include "engine/VideoOutput.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

constexpr int kTickMs = 200;
constexpr std::size_t kFileNameLimit = 255;

// The file must exist and hold something; a missing or empty file fails without any report.
bool MediaFilePresent(const std::string& fileName) {
    std::error_code ec;
    const std::filesystem::path path(fileName);
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

bool IsVideoKind(TMediaKind kind) {
    return kind == mkVideo || kind == mkOther;
}

struct TOnExit {
    explicit TOnExit(std::function<void()> fn) : Fn(std::move(fn)) {}
    ~TOnExit() { Fn(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;
    std::function<void()> Fn;
};

// Calls an owner's handler through a copy: the handler may replace the engine's own or free the
// engine with it.
template <typename Fn, typename... Args> void Raise(const Fn& event, Args&&... args) {
    if (!event) return;
    const Fn handler = event;
    handler(std::forward<Args>(args)...);
}

} // namespace

TMediaEngine::TMediaEngine(TVideoWindow notifyWindow, TVideoWindow videoOwner)
    : TMediaEngine(notifyWindow, videoOwner, TFlavour{}) {}

TMediaEngine::TMediaEngine(TVideoWindow notifyWindow, TVideoWindow videoOwner, TFlavour flavour)
    : Flavour(flavour), NotifyWnd(notifyWindow), VideoOwner(videoOwner), Life(std::make_shared<char>()) {
    SetFadeSpeed(600);
    FadeDelay = 5;
    DefaultAspectMode = amLetterBox;
    UtilWnd = std::make_unique<QObject>();
    Receiver = std::make_shared<TEventReceiver>(UtilWnd.get());
    SetSlotCount(1);
    ClosedName = "...";
    TickTimer = new QTimer(UtilWnd.get());
    TickTimer->setInterval(kTickMs);
    QObject::connect(TickTimer, &QTimer::timeout, UtilWnd.get(), [this] { Tick(); });
    TickTimer->start();
    AudioDeviceNames = AudioSinkDeviceNames();
    AudioNames = DeviceListTexts(AudioDeviceNames, kNoAudioRendererText);
    MidiDeviceNames = MidiOutputPortNames();
    MidiNames = DeviceListTexts(MidiDeviceNames, kNoMidiRendererText);
    AudioName = kDefaultAudioName;
    AudioIndex = 0;
}

TMediaEngine::~TMediaEngine() {
    Life.reset(); // a call interrupted by the owner's handler sees the engine gone
    TickTimer->stop();
    OnComplete = nullptr; // nothing asks the owner while the slots close
    for (int i = 0; i < SlotCount(); ++i)
        CloseMedia(i);
    Receiver->Close(); // a pipeline still being opened further up the stack posts nothing more
    UtilWnd.reset();   // queued bus events of the closed slots go with it
}

ADSEngine* TMediaEngine::SlotAt(int slot) {
    return slot >= 0 && slot < SlotCount() ? &Slots[static_cast<std::size_t>(slot)] : nullptr;
}

const ADSEngine* TMediaEngine::SlotAt(int slot) const {
    return slot >= 0 && slot < SlotCount() ? &Slots[static_cast<std::size_t>(slot)] : nullptr;
}

int TMediaEngine::SlotCount() const {
    return static_cast<int>(Slots.size());
}

int TMediaEngine::EventSlot(int slot) const {
    return Flavour.quick ? kQuickSlot : slot;
}

void TMediaEngine::SetSlotCount(int n) {
    if (n <= 0) return;
    for (ADSEngine& s : Slots)
        Dismantle(s);
    Slots.clear();
    Slots.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ADSEngine& s = Slots[static_cast<std::size_t>(i)];
        s.AspectMode = DefaultAspectMode;
        s.Ticket = NewSerial(); // an open interrupted by this sees its slot gone
    }
}

void TMediaEngine::Report(int slot, const std::string& fileName, bool ok, int code, int step) {
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - OpenStart).count();
    Raise(OnProgress, EventSlot(slot), fileName, ok, code, step, elapsed);
}

void TMediaEngine::RaiseState(int slot, bool active, int state) {
    Raise(OnStateChange, EventSlot(slot), active, state);
}

// After a call out to the owner: the engine is still there and the slot still holds what the
// interrupted open or close asked for. Static, as nothing of a freed engine may be touched, not
// even to call a member.
bool TMediaEngine::Holds(const TMediaEngine* engine, int slot, unsigned ticket,
                         const std::weak_ptr<char>& life) {
    if (life.expired()) return false;
    const ADSEngine* s = engine->SlotAt(slot);
    return s && s->Ticket == ticket;
}

bool TMediaEngine::OpenMedia(const std::string& fileName, int slot, bool autoPlay) {
    TVideoWindow ignored = 0;
    return OpenMedia(fileName, slot, autoPlay, ignored);
}

bool TMediaEngine::OpenMedia(const std::string& fileName, int slot, bool autoPlay,
                             TVideoWindow& videoWindow) {
    if (!MediaFilePresent(fileName)) return false;
    if (!SlotAt(slot)) {
        Raise(OnProgress, slot, fileName, false, static_cast<int>(ocInvalidSlot), 0, 0.0);
        return false;
    }
    const std::weak_ptr<char> life = Life;
    const unsigned ticket = NewSerial();
    SlotAt(slot)->Ticket = ticket;
    const auto holds = [&] { return Holds(this, slot, ticket, life); };
    OpenStart = std::chrono::steady_clock::now();
    TMediaKind kind = MediaKindOf(fileName);

    // One picture at a time: a video file closes every video slot first. The quick engine's
    // only slot is closed below, once, with its own reports.
    if (kind == mkVideo && !Flavour.quick)
        for (int i = 0; i < SlotCount(); ++i) {
            if (Slots[static_cast<std::size_t>(i)].Kind != mkVideo) continue;
            if (i == slot) {
                if (!CloseSlot(slot, ticket)) return false;
            } else {
                CloseMedia(i);
            }
            if (!holds()) return false;
        }
    int step = 2;
    if (Flavour.quick || SlotAt(slot)->Opened) {
        if (SlotAt(slot)->Opened) Report(slot, fileName, true, ocPrepareStart, step);
        if (!holds() || !CloseSlot(slot, ticket)) return false;
        Report(slot, fileName, true, ocPrepareDone, step);
        if (!holds()) return false;
    } else {
        Dismantle(*SlotAt(slot));
    }

    // The pipeline is the open's own until it is complete: a close or another open that comes
    // in meanwhile finds the slot empty, and this open then lets its pipeline go.
    step = 3;
    const bool videoKind = IsVideoKind(kind);
    std::unique_ptr<TSlotPipeline> graph = TSlotPipeline::Create(FileUri(fileName), kind != mkAudio);
    if (!graph) {
        Report(slot, fileName, false, ocEngineError, step);
        return false;
    }
    // The empty slot takes the new pipeline's generation now: its bus events that come while
    // the open goes on wait for it (HandleGraphEvent).
    const unsigned generation = NewSerial();
    SlotAt(slot)->Generation = generation;
    // ... unless this open gives up: then they are dropped.
    const TOnExit dropWaiting([this, slot, generation, life] {
        if (life.expired()) return;
        if (ADSEngine* s = SlotAt(slot); s && s->Generation == generation && !s->Opened)
            s->Generation = NewSerial();
    });
    std::shared_ptr<TBusReport> busReport =
        AttachBusBridge(graph->Pipeline(), Receiver, slot, generation, VideoOwner,
                        [this](int sl, unsigned gen, int event, const std::string& text) {
                            HandleGraphEvent(sl, gen, event, text);
                        });
    SlotAt(slot)->ErrorText.clear();
    Report(slot, fileName, true, ocCreateStream, step);
    if (!holds()) return false;

    step = 4;
    if (videoKind) {
        graph->SetVideoSink(CreateVideoSink(VideoOwner));
        Report(slot, fileName, true, ocVideoMixer, step);
        if (!holds()) return false;
    }
    step = 5;
    Report(slot, fileName, true, ocGraphBuilder, step);
    if (!holds()) return false;

    step = 6;
    TGstRef<GstElement> audioSink;
    if (AudioIndex > 0 && !ForceNullAudio) {
        audioSink = CreateAudioDeviceSink(AudioName); // none when the device is not present now
        Report(slot, fileName, true, ocAudioDevice, step);
        if (!holds()) return false;
        if (audioSink &&
            gst_element_set_state(audioSink.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
            gst_element_set_state(audioSink.get(), GST_STATE_NULL);
            audioSink.reset();
            Report(slot, fileName, true, ocAudioDeviceError, step);
            if (!holds()) return false;
        }
    }
    if (!audioSink) audioSink = ForceNullAudio ? CreateNullAudioSink() : CreateDefaultAudioSink();
    graph->SetAudioSink(std::move(audioSink));

    step = 7;
    // A sequencer port chosen by the user is reported, but the file still plays through the
    // software synthesizer: GStreamer has no MIDI output to a sequencer port.
    if (kind == mkMidi && MidiIndex > 0) {
        Report(slot, fileName, true, ocMidiDevice, step);
        if (!holds()) return false;
    }

    step = 8;
    if (!Flavour.quick && (kind == mkVideo || kind == mkAudio || kind == mkOther)) {
        // The tap gets its own copy of the handler: it runs on a streaming thread, and the
        // pipeline may outlive the engine by a moment (an open interrupted by its deletion).
        std::shared_ptr<TPCMCallBack> tap;
        if (OnPCMData) {
            tap = std::make_shared<TPCMCallBack>(slot);
            tap->OnData = OnPCMData;
            graph->SetPcmTap(tap);
        }
        SlotAt(slot)->PcmCallback = std::move(tap);
        Report(slot, fileName, true, ocPcmTap, step);
        if (!holds()) return false;
    }
    step = 9;
    if (videoKind) {
        Report(slot, fileName, true, ocLinkVideo, step);
        if (!holds()) return false;
    }
    step = 10;
    Report(slot, fileName, true, ocTryRender, step);
    if (!holds()) return false;

    step = 11;
    const TRenderResult rendered = graph->Render(PrerollTimeoutMs);
    if (rendered == TRenderResult::Failed || rendered == TRenderResult::TimedOut) {
        graph.reset();
        SlotAt(slot)->ErrorText = busReport->FirstError();
        if (!CloseSlot(slot, ticket)) return false;
        Report(slot, fileName, false, ocEngineError, step);
        return false;
    }
    Report(slot, fileName, true, rendered == TRenderResult::Rendered ? ocRenderStarted : ocEngineError, step);
    if (!holds()) return false;
    TPlayState state = psStopped;

    step = 12;
    const bool hasVideo = videoKind && graph->HasVideo();
    if (videoKind) {
        Report(slot, fileName, true, ocVideoWindow, step);
        if (!holds()) return false;
    }
    step = 13;
    if (kind != mkVideo && autoPlay) {
        graph->Run();
        state = psRunning;
        Report(slot, fileName, true, ocStartPlaying, step);
        if (!holds()) return false;
    }
    std::int64_t ns = 0;
    const std::int64_t durationMs = graph->DurationNs(ns) ? ns / 1000000 : 0;
    if (durationMs <= 0) {
        // Without a length nothing of the transport works; the pipeline goes at once so that
        // nothing keeps playing from a slot whose open failed.
        graph.reset();
        Dismantle(*SlotAt(slot));
        Report(slot, fileName, false, ocEngineError, step);
        return false;
    }

    // The pipeline is complete: the slot takes it. From here on a close that comes in through a
    // handler takes it down with the slot.
    {
        ADSEngine& s = *SlotAt(slot);
        s.Graph = std::move(graph);
        s.BusReport = std::move(busReport);
        s.State = state;
        s.DurationMs = durationMs;
    }
    // A file whose extension says nothing (kind other: MP4, MKV, FLAC ...) takes its kind from
    // its streams: a picture makes it a video slot, none an audio slot.
    if (kind == mkOther) kind = hasVideo ? mkVideo : mkAudio;
    if (hasVideo && VideoOwner) {
        TVideoRect rect;
        Raise(OnGetVideoRect, rect);
        if (!holds()) return false;
        int w = 0, h = 0, parN = 1, parD = 1;
        if (SlotAt(slot)->Graph->VideoSize(w, h, parN, parD)) {
            if (!Flavour.quick) Raise(OnVideoSize, slot, fileName, w, h);
            if (Flavour.quick) Raise(OnVideoRect, fileName, rect);
            if (!holds()) return false;
        }
        ADSEngine& s = *SlotAt(slot);
        s.VideoWindow = true;
        s.VideoRect = rect;
        ApplyVideoGeometry(s);
        videoWindow = VideoOwner;
    }
    if (kind == mkVideo && autoPlay) {
        RunSlot(*SlotAt(slot));
        Report(slot, fileName, true, ocStartPlaying, step);
        if (!holds()) return false;
    }

    step = 14;
    Report(slot, fileName, true, ocEvents, step);
    if (!holds()) return false;
    {
        ADSEngine& s = *SlotAt(slot);
        s.Opened = true;
        s.FileName = std::string(Utf8Cut(fileName, kFileNameLimit));
        s.Kind = kind;
    }
    RaiseState(slot, true, scOpened);
    if (!holds()) return false;
    Raise(OnFileChange, EventSlot(slot), fileName, true);
    if (!holds()) return false;
    Report(slot, fileName, true, ocCreated, 100);
    return holds() && IsOpened(slot);
}

void TMediaEngine::Dismantle(ADSEngine& s) {
    s.Generation = NewSerial(); // bus events still queued for the old pipeline are dropped
    if (s.Graph) {
        s.Graph->Shutdown();
        DetachBusBridge(s.Graph->Pipeline());
        s.Graph.reset();
    }
    s.BusReport.reset();
    s.State = psNone;
    s.DurationMs = 0;
    s.VideoWindow = false;
    s.CursorHidden = false;
    s.VideoRect = TVideoRect{};
}

void TMediaEngine::CloseMedia(int slot) {
    ADSEngine* s = SlotAt(slot);
    if (!s) return;
    const unsigned ticket = NewSerial();
    s->Ticket = ticket;
    CloseSlot(slot, ticket);
}

// The close of a slot for the open or close that holds ticket; false when a handler's command
// took the slot over (or freed the engine) and the rest was left to it.
bool TMediaEngine::CloseSlot(int slot, unsigned ticket) {
    const std::weak_ptr<char> life = Life;
    {
        ADSEngine& s = *SlotAt(slot);
        s.Kind = static_cast<TMediaKind>(0);
        s.FileName.clear();
        s.Opened = false;
        s.AspectMode = DefaultAspectMode;
        s.SavedVolume = kLevelSilence;
    }
    const std::string closedName = ClosedName; // the handler may free the engine with its copy
    Raise(OnFileChange, EventSlot(slot), closedName, false);
    if (!Holds(this, slot, ticket, life)) return false;
    Dismantle(*SlotAt(slot));
    RaiseState(slot, false, scClosed);
    if (!Holds(this, slot, ticket, life)) return false;
    SlotAt(slot)->SavedVolume = kLevelSilence;
    return true;
}

bool TMediaEngine::IsOpened(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    return s && s->Opened;
}

TMediaKind TMediaEngine::SlotKind(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    return s ? s->Kind : static_cast<TMediaKind>(0);
}

std::string TMediaEngine::FileName(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    return s ? s->FileName : std::string();
}

std::string TMediaEngine::ErrorText(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    return s ? s->ErrorText : std::string();
}

bool TMediaEngine::HasMidi() const {
    for (const ADSEngine& s : Slots)
        if (s.Kind == mkMidi) return true;
    return false;
}

int TMediaEngine::SavedVolume(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    return s ? s->SavedVolume : kLevelSilence;
}

void TMediaEngine::HandleGraphEvent(int slot, unsigned generation, int event, const std::string& text) {
    try {
        ADSEngine* s = SlotAt(slot);
        if (!s || s->Generation != generation) return; // of a pipeline that went
        if (!s->Opened) {
            // Its open is still on its way (an owner's handler let events run): the event waits.
            Receiver->Post(
                [this, slot, generation, event, text] { HandleGraphEvent(slot, generation, event, text); });
            return;
        }
        switch (event) {
        case EC_COMPLETE: {
            const std::weak_ptr<char> life = Life;
            bool closeIt = true;
            Raise(OnComplete, closeIt, EventSlot(slot));
            // The owner may have reopened the slot from its handler; that file stays.
            if (closeIt && !life.expired() && SlotAt(slot) && SlotAt(slot)->Generation == generation)
                CloseMedia(slot);
            break;
        }
        case EC_STREAM_ERROR_STOPPED:
            s->ErrorText = text; // for the owner's status line, also while it hears of the close
            CloseMedia(slot);
            break;
        case EC_STREAM_CONTROL_STOPPED:
            RaiseState(slot, true, scStopped);
            break;
        case EC_STREAM_CONTROL_STARTED:
            RaiseState(slot, true, scOpened);
            break;
        case EC_LENGTH_CHANGED: {
            std::int64_t ns = 0;
            if (s->Graph->DurationNs(ns) && ns / 1000000 > 0) s->DurationMs = ns / 1000000;
            break;
        }
        case EC_CLOCK_UNSET:
            // The clock's provider went away: a pause and a run again let the pipeline choose
            // another.
            if (s->State == psRunning) {
                s->Graph->Pause();
                s->Graph->Run();
            }
            break;
        default:
            break;
        }
    } catch (...) {
        // An owner's handler must not take the event loop down with it.
    }
}

void TMediaEngine::Tick() {
    for (int i = 0; i < SlotCount(); ++i)
        if (IsPlaying(i) && OnTick) Raise(OnTick, EventSlot(i));
}

// Elements.

void TMediaEngine::ListFilters(int slot, std::vector<TFilterEntry>& list) const {
    const ADSEngine* s = SlotAt(slot);
    list = s && s->Graph ? ListElements(s->Graph->Pipeline()) : std::vector<TFilterEntry>{};
}

void TMediaEngine::ShowFilterProperties(int slot, const std::string& filterName) {
    const ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph || filterName.empty() || !OnFilterProperties) return;
    const auto element =
        TGstRef<GstElement>::Adopt(gst_bin_get_by_name(GST_BIN(s->Graph->Pipeline()), filterName.c_str()));
    if (!element) return;
    const std::vector<TFilterProperty> props = ReadProperties(G_OBJECT(element.get()));
    if (props.empty()) return;
    Raise(OnFilterProperties, filterName, props,
          [element](const std::string& name, const std::string& value) {
              return WriteProperty(G_OBJECT(element.get()), name, value);
          });
}

// Devices.

bool TMediaEngine::GetAudioDevices(std::vector<std::string>& strings) const {
    if (AudioNames.empty()) return false;
    strings = AudioNames;
    return true;
}

bool TMediaEngine::GetMidiDevices(std::vector<std::string>& strings) const {
    if (MidiNames.empty()) return false;
    strings = MidiNames;
    return true;
}

void TMediaEngine::SelectAudioDevice(int index) {
    if (index < 0 || index > static_cast<int>(AudioDeviceNames.size())) return;
    AudioIndex = index;
    if (index >= 1) AudioName = AudioDeviceNames[static_cast<std::size_t>(index - 1)];
}

void TMediaEngine::SelectMidiDevice(int index) {
    if (index < 0 || index > static_cast<int>(MidiDeviceNames.size())) return;
    MidiIndex = index;
}

} // namespace qv
