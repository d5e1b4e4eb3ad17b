// Transport, positions, volume and video placement of TMediaEngine.
#include <QTimer>

#include "engine/EngineSlot.h"
#include "engine/MediaEngine.h"
#include "engine/VideoOutput.h"

namespace qv {

namespace {
constexpr std::int64_t kNsPerMs = 1000000;
constexpr std::int64_t kNsPerUnit = 100; // the historical 100-nanosecond time unit
} // namespace

// State and transport.

void TMediaEngine::RunSlot(ADSEngine& s) {
    s.Graph->Run();
    s.State = psRunning;
}

void TMediaEngine::PauseSlot(ADSEngine& s) {
    s.Graph->Pause();
    s.State = psPaused;
}

TPlayState TMediaEngine::GetPlayState(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph || s->DurationMs == 0) return psNone;
    return s->State;
}

bool TMediaEngine::IsPlaying(int slot) const {
    return IsOpened(slot) && GetPlayState(slot) == psRunning;
}

void TMediaEngine::PlayPause(int slot, bool pause) {
    ADSEngine* s = SlotAt(slot);
    if (!s) return;
    const TPlayState state = GetPlayState(slot);
    if (state == psRunning && pause) {
        PauseSlot(*s);
        RaiseState(slot, true, scPaused);
    } else if ((state == psStopped || state == psPaused) && !pause) {
        RunSlot(*s);
        RaiseState(slot, true, scRunning);
    }
}

void TMediaEngine::Stop(int slot) {
    if (!IsOpened(slot)) return;
    ADSEngine& s = *SlotAt(slot);
    PauseSlot(s);
    s.Graph->SeekNs(0);
    RaiseState(slot, true, scStopped);
}

std::int32_t TMediaEngine::Duration(int slot) const {
    if (!IsOpened(slot)) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(SlotAt(slot)->DurationMs));
}

std::int32_t TMediaEngine::Position(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    std::int64_t ns = 0;
    if (!s || !s->Graph || !s->Graph->PositionNs(ns)) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ns / kNsPerMs));
}

int TMediaEngine::PositionPercent(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    std::int64_t ns = 0;
    if (!s || !s->Graph || s->DurationMs == 0 || !s->Graph->PositionNs(ns)) return 0;
    const double ms = static_cast<double>(ns / kNsPerMs);
    return static_cast<int>(RoundHalfEven(ms / static_cast<double>(s->DurationMs) * 100.0));
}

void TMediaEngine::SeekTo(int slot, std::int64_t ms) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph || s->DurationMs == 0) return;
    s->Graph->SeekNs(ToNanoseconds(ms, kNsPerMs));
}

void TMediaEngine::SeekPercent(int slot, double percent) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph || s->DurationMs == 0) return;
    s->Graph->SeekNs(ToNanoseconds(PercentSeekUnits(s->DurationMs, percent), kNsPerUnit));
}

// Volume. The slot's (the "graph's") level is that of every audio branch; reading it gives the
// first branch's, and fails when the file has no audio.

bool TMediaEngine::GraphLevel(const ADSEngine& s, int& level) const {
    return s.Graph && s.Graph->BranchLevel(1, level);
}

void TMediaEngine::SetGraphLevel(ADSEngine& s, int level) {
    for (const int n : AllStreams(s))
        s.Graph->SetBranchLevel(n, level);
}

std::vector<int> TMediaEngine::AllStreams(const ADSEngine& s) const {
    std::vector<int> streams;
    const int count = s.Graph ? s.Graph->AudioBranchCount() : 0;
    for (int n = 1; n <= count; ++n)
        streams.push_back(n);
    return streams;
}

void TMediaEngine::SetVolume(int slot, int volume) {
    SetVolumeLevel(slot, VolumeToLevel(volume));
}

void TMediaEngine::SetStreamVolume(int slot, int volume, int n) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph) return;
    const int level = VolumeToLevel(volume);
    SetStreamVolumeLevel(slot, level, n);
    s->SavedVolume = level;
}

void TMediaEngine::SetVolumeLevel(int slot, int level) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph) return;
    SetGraphLevel(*s, level);
    s->SavedVolume = level;
}

int TMediaEngine::GetVolumeLevel(int slot) {
    ADSEngine* s = SlotAt(slot);
    int level = 0;
    if (!s || !GraphLevel(*s, level)) return 0;
    s->SavedVolume = level;
    return level;
}

int TMediaEngine::GetStreamVolumeLevel(int slot, int n) {
    ADSEngine* s = SlotAt(slot);
    int level = 0;
    if (!s || !s->Graph || !s->Graph->BranchLevel(n, level)) return 0;
    s->SavedVolume = level;
    return level;
}

void TMediaEngine::SetStreamVolumeLevel(int slot, int level, int n) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph || !s->Graph->BranchVolume(n)) return;
    s->Graph->SetBranchLevel(n, level); // a level above 0 is refused, as the renderer refused it
    s->SavedVolume = level;
}

int TMediaEngine::AudioStreamCount(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    return s && s->Graph ? s->Graph->AudioBranchCount() : 0;
}

GstElement* TMediaEngine::FindAudioRenderer(int slot, int n) const {
    const ADSEngine* s = SlotAt(slot);
    return s && s->Graph ? s->Graph->BranchVolume(n) : nullptr;
}

// Video.

void TMediaEngine::ApplyVideoGeometry(ADSEngine& s) {
    if (!s.Graph || !s.VideoWindow) return;
    int w = 0, h = 0, parN = 1, parD = 1;
    s.Graph->VideoSize(w, h, parN, parD);
    const bool drawn =
        ApplyVideoPlacement(s.Graph->VideoSinkElement(), s.Graph->VideoCrop(), s.Graph->VideoSizeFilter(),
                            s.Graph->VideoBox(), PlaceVideo(s.AspectMode, s.VideoRect, w, h, parN, parD));
    if (!drawn) return;
    // The borders and the size come with the next frame; a frame that stands still is decoded
    // again for it.
    std::int64_t ns = 0;
    if (s.State != psRunning && s.Graph->PositionNs(ns)) s.Graph->SeekNs(ns);
    // A sink that does not scale (ximagesink) takes the window's size only when it is asked to
    // draw (it does not take the window's events), and may be asked before the owner's resize
    // reached the X server: requests of two connections keep no order. glimagesink may draw a
    // standing frame before the server moved its window to a new rectangle (a playing one draws
    // every frame at the render rectangle). So they are asked a few times more.
    if (s.State == psRunning && SinkScales(s.Graph->VideoSinkElement())) return;
    const int slot = static_cast<int>(&s - Slots.data());
    const unsigned generation = s.Generation;
    for (const int ms : {150, 600, 2000, 5000}) // later ones for a loaded machine
        QTimer::singleShot(ms, UtilWnd.get(), [this, slot, generation] {
            const ADSEngine* later = SlotAt(slot);
            if (later && later->Generation == generation && later->Graph && later->VideoWindow)
                ExposeVideo(later->Graph->VideoSinkElement());
        });
}

void TMediaEngine::SetVideoRect(int slot, const TVideoRect& rect) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !VideoOwner || !s->VideoWindow) return;
    s->VideoRect = rect;
    ApplyVideoGeometry(*s);
}

void TMediaEngine::SetAspectMode(int slot, int mode) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph || !s->VideoWindow || mode < amStretched || mode > amCrop) return;
    s->AspectMode = mode;
    ApplyVideoGeometry(*s);
}

bool TMediaEngine::GetVideoSize(int slot, int& width, int& height) const {
    width = height = 0;
    const ADSEngine* s = SlotAt(slot);
    if (!s || !s->Opened || s->Kind != mkVideo || !s->Graph) return false;
    int parN = 1, parD = 1;
    return s->Graph->VideoSize(width, height, parN, parD);
}

TVideoWindow TMediaEngine::GetVideoDC(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    return s && s->Opened && s->VideoWindow ? VideoOwner : 0;
}

std::uint32_t TMediaEngine::GetColorKey(int) const {
    // The sink draws into its own native window and nothing is keyed; black is what the video
    // panel shows around the picture.
    return 0;
}

int TMediaEngine::IsCursorVisible(int slot) const {
    const ADSEngine* s = SlotAt(slot);
    if (!s || !s->Opened) return -1;
    return s->VideoWindow && s->CursorHidden ? 0 : -1;
}

void TMediaEngine::ShowCursor(int slot, bool visible) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Opened || !s->VideoWindow) return;
    s->CursorHidden = !visible;
    if (OnShowCursor) OnShowCursor(slot, visible);
}

} // namespace qv
