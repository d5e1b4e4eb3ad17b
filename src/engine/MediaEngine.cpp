// Construction, slots, opening and closing, graph events and the tick of TMediaEngine.
#include "engine/MediaEngine.h"

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "engine/BusBridge.h"
#include "engine/MediaDevices.h"
#include "engine/SlotPipeline.h"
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

} // namespace

TMediaEngine::TMediaEngine(TVideoWindow notifyWindow, TVideoWindow videoOwner)
    : TMediaEngine(notifyWindow, videoOwner, TFlavour{}) {}

TMediaEngine::TMediaEngine(TVideoWindow notifyWindow, TVideoWindow videoOwner, TFlavour flavour)
    : Flavour(flavour), NotifyWnd(notifyWindow), VideoOwner(videoOwner) {
    Construct();
}

void TMediaEngine::Construct() {
    SetFadeSpeed(600);
    FadeDelay = 5;
    DefaultAspectMode = amLetterBox;
    UtilWnd = std::make_unique<QObject>();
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
    TickTimer->stop();
    OnComplete = nullptr; // nothing asks the owner while the slots close
    for (int i = 0; i < SlotCount(); ++i)
        CloseMedia(i);
    UtilWnd.reset(); // queued bus events of the closed slots go with it
}

void TMediaEngine::SetSlotCount(int n) {
    if (n <= 0) return;
    Slots.clear();
    Slots.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ADSEngine& s = Slots[static_cast<std::size_t>(i)];
        s.AspectMode = DefaultAspectMode;
        s.PcmCallback = std::make_unique<TPCMCallBack>(i);
        s.PcmCallback->OnData = [this](const std::uint8_t* data, std::uint32_t size, std::uint8_t bits,
                                       std::uint32_t rate, std::uint8_t channels, int slot,
                                       std::uint32_t timeMs) {
            if (OnPCMData) OnPCMData(data, size, bits, rate, channels, slot, timeMs);
        };
    }
}

void TMediaEngine::Report(int slot, const std::string& fileName, bool ok, int code, int step) const {
    if (!OnProgress) return;
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - OpenStart).count();
    OnProgress(Flavour.quick ? kQuickSlot : slot, fileName, ok, code, step, elapsed);
}

void TMediaEngine::RaiseState(int slot, bool active, int state) const {
    if (OnStateChange) OnStateChange(Flavour.quick ? kQuickSlot : slot, active, state);
}

bool TMediaEngine::OpenMedia(const std::string& fileName, int slot, bool autoPlay) {
    TVideoWindow ignored = 0;
    return OpenMedia(fileName, slot, autoPlay, ignored);
}

bool TMediaEngine::OpenMedia(const std::string& fileName, int slot, bool autoPlay,
                             TVideoWindow& videoWindow) {
    if (!MediaFilePresent(fileName)) return false;
    if (!Valid(slot)) {
        if (OnProgress) OnProgress(slot, fileName, false, ocInvalidSlot, 0, 0.0);
        return false;
    }
    OpenStart = std::chrono::steady_clock::now();
    TMediaKind kind = MediaKindOf(fileName);
    // One picture at a time: a video file closes every video slot first. The quick engine's
    // only slot is closed below, once, with its own reports.
    if (kind == mkVideo && !Flavour.quick)
        for (int i = 0; i < SlotCount(); ++i)
            if (Slots[static_cast<std::size_t>(i)].Kind == mkVideo) CloseMedia(i);
    int step = 2;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (Flavour.quick) {
        if (s.Opened) Report(slot, fileName, true, ocPrepareStart, step);
        CloseMedia(slot);
        Report(slot, fileName, true, ocPrepareDone, step);
    } else if (s.Opened) {
        Report(slot, fileName, true, ocPrepareStart, step);
        CloseMedia(slot);
        Report(slot, fileName, true, ocPrepareDone, step);
    } else {
        Dismantle(s);
    }

    step = 3;
    s.Graph = TSlotPipeline::Create(FileUri(fileName));
    if (!s.Graph) {
        Report(slot, fileName, false, ocEngineError, step);
        return false;
    }
    ++s.Generation;
    AttachBusBridge(
        s.Graph->Pipeline(), UtilWnd.get(), slot, s.Generation, VideoOwner,
        [this](int sl, unsigned generation, int event) { HandleGraphEvent(sl, generation, event); });
    Report(slot, fileName, true, ocCreateStream, step);

    step = 4;
    const bool videoKind = IsVideoKind(kind);
    if (videoKind) {
        s.Graph->SetVideoSink(CreateVideoSink(VideoOwner));
        Report(slot, fileName, true, ocVideoMixer, step);
    }
    step = 5;
    Report(slot, fileName, true, ocGraphBuilder, step);

    step = 6;
    GstElement* audioSink = nullptr;
    if (AudioIndex > 0 && !ForceNullAudio) {
        audioSink = CreateAudioDeviceSink(AudioName);
        Report(slot, fileName, true, ocAudioDevice, step);
        if (audioSink) {
            gst_object_ref_sink(audioSink);
            const bool usable = gst_element_set_state(audioSink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            if (!usable) {
                gst_element_set_state(audioSink, GST_STATE_NULL);
                gst_object_unref(audioSink);
                audioSink = nullptr;
                Report(slot, fileName, true, ocAudioDeviceError, step);
            }
        }
    }
    if (!audioSink)
        audioSink =
            ForceNullAudio ? CreateNullAudioSink() : CreateDefaultAudioSink(!AudioDeviceNames.empty());
    const bool ownedHere = audioSink && !g_object_is_floating(audioSink);
    s.Graph->SetAudioSink(audioSink);
    if (ownedHere) gst_object_unref(audioSink); // the slot's pipeline holds its own reference

    step = 7;
    // A sequencer port chosen by the user is reported, but the file still plays through the
    // software synthesizer: GStreamer has no MIDI output to a sequencer port.
    if (kind == mkMidi && MidiIndex > 0) Report(slot, fileName, true, ocMidiDevice, step);

    step = 8;
    if (!Flavour.quick && (kind == mkVideo || kind == mkAudio)) {
        s.Graph->SetPcmTap(s.PcmCallback.get());
        Report(slot, fileName, true, ocPcmTap, step);
    }
    step = 9;
    if (videoKind) Report(slot, fileName, true, ocLinkVideo, step);
    step = 10;
    Report(slot, fileName, true, ocTryRender, step);

    step = 11;
    switch (s.Graph->Render(PrerollTimeoutMs)) {
    case TRenderResult::Rendered:
        Report(slot, fileName, true, ocRenderStarted, step);
        break;
    case TRenderResult::Partial:
        Report(slot, fileName, true, ocEngineError, step);
        break;
    case TRenderResult::Failed:
    case TRenderResult::TimedOut:
        CloseMedia(slot);
        Report(slot, fileName, false, ocEngineError, step);
        return false;
    }
    s.State = psStopped;

    step = 12;
    const bool hasVideo = videoKind && s.Graph->HasVideo();
    if (videoKind) Report(slot, fileName, true, ocVideoWindow, step);
    step = 13;
    if (kind != mkVideo && autoPlay) {
        RunSlot(s);
        Report(slot, fileName, true, ocStartPlaying, step);
    }
    std::int64_t ns = 0;
    s.DurationMs = s.Graph->DurationNs(ns) ? ns / 1000000 : 0;
    if (s.DurationMs <= 0) {
        // Without a length nothing of the transport works; the pipeline is taken down at once
        // so that nothing keeps playing from a slot whose open failed.
        Report(slot, fileName, false, ocEngineError, step);
        Dismantle(s);
        return false;
    }

    if (hasVideo && VideoOwner) {
        kind = mkVideo; // a file of kind other that shows a picture is a video slot from now on
        s.VideoWindow = true;
        TVideoRect rect;
        if (OnGetVideoRect) OnGetVideoRect(rect);
        int w = 0, h = 0, parN = 1, parD = 1;
        if (s.Graph->VideoSize(w, h, parN, parD)) {
            if (!Flavour.quick && OnVideoSize) OnVideoSize(slot, fileName, w, h);
            if (Flavour.quick && OnVideoRect) OnVideoRect(fileName, rect);
        }
        s.VideoRect = rect;
        ApplyVideoGeometry(s);
        videoWindow = VideoOwner;
    }
    if (kind == mkVideo && autoPlay) {
        RunSlot(s);
        Report(slot, fileName, true, ocStartPlaying, step);
    }

    step = 14;
    Report(slot, fileName, true, ocEvents, step);
    s.Opened = true;
    s.FileName = std::string(Utf8Cut(fileName, kFileNameLimit));
    s.Kind = kind;
    RaiseState(slot, true, scOpened);
    if (OnFileChange) OnFileChange(Flavour.quick ? kQuickSlot : slot, fileName, true);
    Report(slot, fileName, true, ocCreated, 100);
    return true;
}

void TMediaEngine::Dismantle(ADSEngine& s) {
    ++s.Generation; // bus events still queued for the old pipeline are dropped
    if (s.Graph) {
        s.Graph->Shutdown();
        DetachBusBridge(s.Graph->Pipeline());
        s.Graph.reset();
    }
    s.State = psNone;
    s.DurationMs = 0;
    s.VideoWindow = false;
    s.CursorHidden = false;
    s.VideoRect = TVideoRect{};
}

void TMediaEngine::CloseMedia(int slot) {
    if (!Valid(slot)) return;
    {
        ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
        s.Kind = static_cast<TMediaKind>(0);
        s.FileName.clear();
        s.Opened = false;
        s.AspectMode = DefaultAspectMode;
        s.SavedVolume = kLevelSilence;
    }
    if (OnFileChange) OnFileChange(Flavour.quick ? kQuickSlot : slot, ClosedName, false);
    if (!Valid(slot)) return;
    Dismantle(Slots[static_cast<std::size_t>(slot)]);
    RaiseState(slot, false, scClosed);
    if (Valid(slot)) Slots[static_cast<std::size_t>(slot)].SavedVolume = kLevelSilence;
}

bool TMediaEngine::IsOpened(int slot) const {
    return Valid(slot) && Slots[static_cast<std::size_t>(slot)].Opened;
}

TMediaKind TMediaEngine::SlotKind(int slot) const {
    return Valid(slot) ? Slots[static_cast<std::size_t>(slot)].Kind : static_cast<TMediaKind>(0);
}

bool TMediaEngine::HasMidi() const {
    for (const ADSEngine& s : Slots)
        if (s.Kind == mkMidi) return true;
    return false;
}

int TMediaEngine::SavedVolume(int slot) const {
    return Valid(slot) ? Slots[static_cast<std::size_t>(slot)].SavedVolume : kLevelSilence;
}

void TMediaEngine::HandleGraphEvent(int slot, unsigned generation, int event) {
    try {
        if (!Valid(slot)) return;
        const ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
        if (s.Generation != generation || !s.Graph || !s.Opened) return; // a closed or reopened slot
        switch (event) {
        case EC_COMPLETE: {
            bool closeIt = true;
            if (OnComplete) OnComplete(closeIt, Flavour.quick ? kQuickSlot : slot);
            // The owner may have reopened the slot from its handler; that file stays.
            if (closeIt && Valid(slot) && Slots[static_cast<std::size_t>(slot)].Generation == generation)
                CloseMedia(slot);
            break;
        }
        case EC_STREAM_ERROR_STOPPED:
            CloseMedia(slot);
            break;
        case EC_STREAM_CONTROL_STOPPED:
            RaiseState(slot, true, scStopped);
            break;
        case EC_STREAM_CONTROL_STARTED:
            RaiseState(slot, true, scOpened);
            break;
        default:
            break;
        }
    } catch (...) {
        // An owner's handler must not take the event loop down with it.
    }
}

void TMediaEngine::Tick() {
    if (!OnTick) return;
    for (int i = 0; i < SlotCount(); ++i)
        if (IsPlaying(i) && OnTick) OnTick(Flavour.quick ? kQuickSlot : i);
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
