// Transport, positions, volume, fades, video placement and the element list of TMediaEngine.
#include <QTimer>
#include <memory>
#include <thread>

#include "engine/MediaEngine.h"
#include "engine/SlotPipeline.h"
#include "engine/VideoOutput.h"

namespace qv {

namespace {
// Position divides nanoseconds by this factor, and SeekTo multiplies milliseconds by it through
// ToNanoseconds.
constexpr std::int64_t kNsPerMs = 1000000;
// SeekPercent works in 100-ns units: the result of PercentSeekUnits is multiplied by this to give
// nanoseconds.
constexpr std::int64_t kNsPerUnit = 100; // the historical 100-nanosecond time unit
} // namespace

// State and transport.

void TMediaEngine::RunSlot(ADSEngine& s) {
    // RunSlot and PauseSlot record State themselves, and GetPlayState reports that recorded value
    // without asking the pipeline. Any path that runs or pauses a graph has to go through these
    // two so that State stays in step.
    s.Graph->Run();
    s.State = psRunning;
}

void TMediaEngine::PauseSlot(ADSEngine& s) {
    s.Graph->Pause();
    s.State = psPaused;
}

TPlayState TMediaEngine::GetPlayState(int slot) const {
    if (!Valid(slot)) return psNone;
    const ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    // A slot with no graph, or with a zero duration, reports psNone whatever State holds.
    // PlayPause and the fade-ins then treat it as not running.
    if (!s.Graph || s.DurationMs == 0) return psNone;
    return s.State;
}

bool TMediaEngine::IsPlaying(int slot) const {
    return IsOpened(slot) && GetPlayState(slot) == psRunning;
}

void TMediaEngine::PlayPause(int slot, bool pause) {
    if (!Valid(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    // Only a running slot with pause set is paused, and only a stopped or paused slot with pause
    // clear is run. Any other combination, including psNone, changes nothing and raises no event.
    if (GetPlayState(slot) == psRunning && pause) {
        PauseSlot(s);
        RaiseState(slot, true, scPaused);
    } else if ((GetPlayState(slot) == psStopped || GetPlayState(slot) == psPaused) && !pause) {
        RunSlot(s);
        RaiseState(slot, true, scRunning);
    }
}

void TMediaEngine::Stop(int slot) {
    if (!IsOpened(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    // PauseSlot leaves State as psPaused, so GetPlayState reports paused after Stop; only the
    // raised event says stopped.
    PauseSlot(s);
    s.Graph->SeekNs(0);
    RaiseState(slot, true, scStopped);
}

std::int32_t TMediaEngine::Duration(int slot) const {
    if (!IsOpened(slot)) return 0;
    // Only the low 32 bits of DurationMs are kept, so a duration of 2^31 ms or more comes out
    // negative.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(Slots[static_cast<std::size_t>(slot)].DurationMs));
}

std::int32_t TMediaEngine::Position(int slot) const {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return 0;
    std::int64_t ns = 0;
    // A failed position query reads as 0, the same value as the start of the media.
    if (!Slots[static_cast<std::size_t>(slot)].Graph->PositionNs(ns)) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ns / kNsPerMs));
}

int TMediaEngine::PositionPercent(int slot) const {
    if (!Valid(slot)) return 0;
    const ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    std::int64_t ns = 0;
    if (!s.Graph || s.DurationMs == 0 || !s.Graph->PositionNs(ns)) return 0;
    // The sub-millisecond part is dropped before the ratio is taken. For example, 45 000 ms of 180
    // 000 ms gives 25. Ties round to even, so 12.5 gives 12.
    const double ms = static_cast<double>(ns / kNsPerMs);
    return static_cast<int>(RoundHalfEven(ms / static_cast<double>(s.DurationMs) * 100.0));
}

void TMediaEngine::SeekTo(int slot, std::int64_t ms) {
    if (!Valid(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (!s.Graph || s.DurationMs == 0) return;
    s.Graph->SeekNs(ToNanoseconds(ms, kNsPerMs));
}

void TMediaEngine::SeekPercent(int slot, double percent) {
    if (!Valid(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (!s.Graph || s.DurationMs == 0) return;
    // PercentSeekUnits turns a percentage of DurationMs into 100-ns units, and kNsPerUnit scales
    // those units to nanoseconds.
    s.Graph->SeekNs(ToNanoseconds(PercentSeekUnits(s.DurationMs, percent), kNsPerUnit));
}

// Volume. The slot's (the "graph's") level is that of every audio branch; reading it gives the
// first branch's, and fails when the file has no audio.

bool TMediaEngine::GraphLevel(const ADSEngine& s, int& level) const {
    // Branches are numbered from 1, and branch 1 stands for the whole slot. A file with no audio
    // has no branch 1, so the read fails.
    return s.Graph && s.Graph->BranchLevel(1, level);
}

void TMediaEngine::SetGraphLevel(ADSEngine& s, int level) {
    if (!s.Graph) return;
    // Every branch from 1 to AudioBranchCount gets the same level; with no audio branches nothing
    // happens.
    const int count = s.Graph->AudioBranchCount();
    for (int n = 1; n <= count; ++n)
        s.Graph->SetBranchLevel(n, level);
}

void TMediaEngine::SetVolume(int slot, int volume) {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    const int level = VolumeToLevel(volume);
    SetGraphLevel(s, level);
    // SavedVolume keeps the last level set, and the fade-ins later aim at it.
    s.SavedVolume = level;
}

void TMediaEngine::SetStreamVolume(int slot, int volume, int n) {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return;
    const int level = VolumeToLevel(volume);
    SetStreamVolumeLevel(slot, level, n);
    // SavedVolume is set here even when branch n has no volume element and SetStreamVolumeLevel
    // changed nothing.
    Slots[static_cast<std::size_t>(slot)].SavedVolume = level;
}

void TMediaEngine::SetVolumeLevel(int slot, int level) {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    SetGraphLevel(s, level);
    s.SavedVolume = level;
}

int TMediaEngine::GetVolumeLevel(int slot) {
    if (!Valid(slot)) return 0;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    int level = 0;
    if (!GraphLevel(s, level)) return 0;
    // Reading also refreshes SavedVolume, so a later FadeIn aims at the level read here.
    s.SavedVolume = level;
    return level;
}

int TMediaEngine::GetStreamVolumeLevel(int slot, int n) {
    if (!Valid(slot)) return 0;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    int level = 0;
    if (!s.Graph || !s.Graph->BranchLevel(n, level)) return 0;
    // Reading one branch overwrites the slot-wide SavedVolume with that branch's level.
    s.SavedVolume = level;
    return level;
}

void TMediaEngine::SetStreamVolumeLevel(int slot, int level, int n) {
    if (!Valid(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    // A branch with no volume element leaves both its level and SavedVolume untouched.
    if (!s.Graph || !s.Graph->BranchVolume(n)) return;
    s.Graph->SetBranchLevel(n, level); // a level above 0 is refused, as the renderer refused it
    s.SavedVolume = level;
}

int TMediaEngine::AudioStreamCount(int slot) const {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return 0;
    return Slots[static_cast<std::size_t>(slot)].Graph->AudioBranchCount();
}

GstElement* TMediaEngine::FindAudioRenderer(int slot, int n) const {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return nullptr;
    return Slots[static_cast<std::size_t>(slot)].Graph->BranchVolume(n);
}

// Fades. They block the UI thread on purpose (about 61 iterations of FadeDelay): the owner
// relies on the fade being over when the call returns, e.g. before it closes the old slot.

void TMediaEngine::SetFadeSpeed(int speed) {
    // FadePeriod sets the size of each step through FadeStepForPeriod. FadeDelay, the pause per
    // step, is set separately; together they decide how long a fade lasts.
    FadePeriod = FadePeriodForSpeed(speed);
}

int TMediaEngine::FadeStep() const {
    return FadeStepForPeriod(FadePeriod);
}

void TMediaEngine::FadeWait() const {
    std::this_thread::sleep_for(std::chrono::milliseconds(FadeDelay));
}

void TMediaEngine::FadeOut(int slot, int mode) {
    if (!Valid(slot)) return;
    {
        ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
        int level = 0;
        // Only a running slot whose level can be read is faded; any other slot goes straight to
        // the mode action. The level before the fade goes into SavedVolume so that a later FadeIn
        // can restore it.
        if (s.Graph && GetPlayState(slot) == psRunning && GraphLevel(s, level)) {
            s.SavedVolume = level;
            // The level steps down until it falls below kLevelFloor; the last level set is below
            // the floor by less than one step.
            while (level >= kLevelFloor) {
                level -= FadeStep();
                SetGraphLevel(s, level);
                FadeWait();
            }
        }
    }
    // The mode action runs whether or not a fade took place. With any other mode a faded slot
    // keeps playing at the faded level.
    switch (mode) {
    case fmClose:
        CloseMedia(slot);
        break;
    case fmStop:
        // This acts like Stop, but it needs only a graph, not an opened slot.
        if (Slots[static_cast<std::size_t>(slot)].Graph) {
            ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
            PauseSlot(s);
            s.Graph->SeekNs(0);
            RaiseState(slot, true, scStopped);
        }
        break;
    case fmPause:
        if (Slots[static_cast<std::size_t>(slot)].Graph) {
            PauseSlot(Slots[static_cast<std::size_t>(slot)]);
            RaiseState(slot, true, scPaused);
        }
        break;
    default:
        break;
    }
}

void TMediaEngine::FadeIn(int slot) {
    if (!Valid(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    int target = 0;
    if (!s.Graph || !GraphLevel(s, target)) return;
    // The target is the current level, unless SavedVolume differs from it and is above -1000; then
    // SavedVolume wins. For example, a current level of 0 with SavedVolume -500 gives a target of
    // -500, while SavedVolume -1500 keeps 0.
    if (s.SavedVolume != target && s.SavedVolume > -1000) target = s.SavedVolume;
    // The level is dropped to the floor before the slot is run, so resumed audio starts silent.
    SetGraphLevel(s, kLevelFloor);
    int level = kLevelFloor;
    if (GetPlayState(slot) != psRunning) RunSlot(s);
    // The loop ends only once level is above target, so the last step always overshoots and the
    // line after the loop always sets the exact target.
    while (level <= target) {
        level += FadeStep();
        SetGraphLevel(s, level);
        FadeWait();
    }
    if (level > target) SetGraphLevel(s, target);
    // The running event is raised even when the slot was already running.
    RaiseState(slot, true, scRunning);
}

void TMediaEngine::FadeInStream(int slot, int n) {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return;
    // A successful read also stores the level in SavedVolume, so the comparison below keeps it.
    // Only a failed read, which returns 0, lets an earlier SavedVolume above -1000 become the
    // target.
    int target = GetStreamVolumeLevel(slot, n);
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (s.SavedVolume != target && s.SavedVolume > -1000) target = s.SavedVolume;
    SetStreamVolumeLevel(slot, kLevelFloor, n);
    int level = kLevelFloor;
    if (GetPlayState(slot) != psRunning) RunSlot(s);
    while (level <= target) {
        level += FadeStep();
        // Each step goes through SetStreamVolumeLevel, which also rewrites SavedVolume, so after
        // the fade SavedVolume equals the target.
        SetStreamVolumeLevel(slot, level, n);
        FadeWait();
    }
    if (level > target) SetStreamVolumeLevel(slot, target, n);
    RaiseState(slot, true, scRunning);
}

void TMediaEngine::FadeInLevel(int slot) {
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return;
    // GetVolumeLevel stores what it reads in SavedVolume, so the override below takes effect only
    // when the read fails.
    int target = GetVolumeLevel(slot);
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (s.SavedVolume != target && s.SavedVolume > -1000) target = s.SavedVolume;
    SetVolumeLevel(slot, kLevelFloor);
    int level = kLevelFloor;
    if (GetPlayState(slot) != psRunning) RunSlot(s);
    while (level <= target) {
        level += FadeStep();
        SetVolumeLevel(slot, level);
        FadeWait();
    }
    if (level > target) SetVolumeLevel(slot, target);
    RaiseState(slot, true, scRunning);
}

// Video.

void TMediaEngine::ApplyVideoGeometry(ADSEngine& s) {
    // SetVideoRect and SetAspectMode store their values before calling here, so a call skipped for
    // want of a graph or window keeps them for a later call.
    if (!s.Graph || !s.VideoWindow) return;
    int w = 0, h = 0, parN = 1, parD = 1;
    // The result of VideoSize is not checked; whatever it leaves in w, h and the pixel aspect
    // ratio goes to PlaceVideo.
    s.Graph->VideoSize(w, h, parN, parD);
    const bool drawn =
        ApplyVideoPlacement(s.Graph->VideoSinkElement(), s.Graph->VideoCrop(), s.Graph->VideoSizeFilter(),
                            s.Graph->VideoBox(), PlaceVideo(s.AspectMode, s.VideoRect, w, h, parN, parD));
    // The borders and the size come with the next frame; a frame that stands still is decoded
    // again for it. glimagesink may draw that frame before the X server has moved its window to
    // a new rectangle, and then nothing draws it again: it is asked to draw a few times more.
    std::int64_t ns = 0;
    // A re-seek happens only when the placement was applied, the slot is not running and its
    // position is known. A running slot picks up the new geometry from its next frame.
    if (!drawn || s.State == psRunning || !s.Graph->PositionNs(ns)) return;
    s.Graph->SeekNs(ns);
    // The timers capture the slot's index and Generation rather than a reference. If Slots
    // shrinks, or the slot is reopened and its Generation changes, the timer does nothing.
    const int slot = static_cast<int>(&s - Slots.data());
    const unsigned generation = s.Generation;
    for (const int ms : {150, 600, 2000, 5000}) // later ones for a loaded machine
        QTimer::singleShot(ms, UtilWnd.get(), [this, slot, generation] {
            if (!Valid(slot)) return;
            ADSEngine& later = Slots[static_cast<std::size_t>(slot)];
            if (later.Generation == generation && later.Graph && later.VideoWindow)
                ExposeVideo(later.Graph->VideoSinkElement());
        });
}

void TMediaEngine::SetVideoRect(int slot, const TVideoRect& rect) {
    // Without VideoOwner there is no window to place the video in, and the rectangle is not even
    // stored.
    if (!Valid(slot) || !VideoOwner) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (!s.VideoWindow) return;
    s.VideoRect = rect;
    ApplyVideoGeometry(s);
}

void TMediaEngine::SetAspectMode(int slot, int mode) {
    if (!Valid(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    // A mode outside amStretched..amCrop is ignored, and AspectMode keeps its old value.
    if (!s.Graph || !s.VideoWindow || mode < amStretched || mode > amCrop) return;
    s.AspectMode = mode;
    ApplyVideoGeometry(s);
}

bool TMediaEngine::GetVideoSize(int slot, int& width, int& height) const {
    // Both outputs are zeroed first, so the early returns leave them at 0.
    width = height = 0;
    if (!IsOpened(slot)) return false;
    const ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (s.Kind != mkVideo || !s.Graph) return false;
    int parN = 1, parD = 1;
    return s.Graph->VideoSize(width, height, parN, parD);
}

TVideoWindow TMediaEngine::GetVideoDC(int slot) const {
    if (!IsOpened(slot) || !Slots[static_cast<std::size_t>(slot)].VideoWindow) return 0;
    // Every opened slot with a video window returns the same owner handle.
    return VideoOwner;
}

std::uint32_t TMediaEngine::GetColorKey(int) const {
    // The sink draws into its own native window and nothing is keyed; black is what the video
    // panel shows around the picture.
    return 0;
}

int TMediaEngine::IsCursorVisible(int slot) const {
    if (!IsOpened(slot)) return -1;
    const ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    // Returns 0 only for a slot with a video window and a hidden cursor; every other case,
    // unopened slots included, returns -1.
    return s.VideoWindow && s.CursorHidden ? 0 : -1;
}

void TMediaEngine::ShowCursor(int slot, bool visible) {
    if (!IsOpened(slot)) return;
    ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (!s.VideoWindow) return;
    // CursorHidden is updated before the callback, so IsCursorVisible called from inside it
    // already sees the new state.
    s.CursorHidden = !visible;
    if (OnShowCursor) OnShowCursor(slot, visible);
}

// Elements of a pipeline and their properties.

namespace {

// Properties every element has that say nothing about it.
bool Uninteresting(const GParamSpec* param) {
    return g_str_equal(param->name, "name") || g_str_equal(param->name, "parent");
}

std::vector<TFilterProperty> ReadProperties(GObject* object) {
    std::vector<TFilterProperty> props;
    guint count = 0;
    // The array is released with g_free at the end; the specs themselves belong to the class and
    // are not unreffed.
    GParamSpec** params = g_object_class_list_properties(G_OBJECT_GET_CLASS(object), &count);
    for (guint i = 0; i < count; ++i) {
        GParamSpec* param = params[i];
        // Write-only properties are skipped because their value cannot be read.
        if (!(param->flags & G_PARAM_READABLE) || Uninteresting(param)) continue;
        TFilterProperty p;
        p.name = param->name;
        p.typeName = g_type_name(param->value_type);
        const gchar* blurb = g_param_spec_get_blurb(param);
        p.blurb = blurb ? blurb : "";
        // A construct-only property cannot be set on an existing object, so it counts as
        // read-only; the setter in ShowFilterProperties applies the same rule.
        p.writable = (param->flags & G_PARAM_WRITABLE) && !(param->flags & G_PARAM_CONSTRUCT_ONLY);
        GValue value = G_VALUE_INIT;
        // The value is read into a GValue of the property's own type and rendered as text. The
        // text and the value are both freed before the next property.
        g_value_init(&value, param->value_type);
        g_object_get_property(object, param->name, &value);
        gchar* text = g_strdup_value_contents(&value);
        p.value = text ? text : "";
        g_free(text);
        g_value_unset(&value);
        props.push_back(std::move(p));
    }
    g_free(params);
    return props;
}

// Applies the same filter as ReadProperties but stops at the first match. ListFilters uses it to
// mark whether an element has anything to show.
bool HasProperties(GObject* object) {
    guint count = 0;
    GParamSpec** params = g_object_class_list_properties(G_OBJECT_GET_CLASS(object), &count);
    bool any = false;
    for (guint i = 0; i < count && !any; ++i)
        any = (params[i]->flags & G_PARAM_READABLE) && !Uninteresting(params[i]);
    g_free(params);
    return any;
}

} // namespace

void TMediaEngine::ListFilters(int slot, std::vector<TFilterEntry>& list) const {
    list.clear();
    if (!Valid(slot) || !Slots[static_cast<std::size_t>(slot)].Graph) return;
    // The recursive iterator also walks elements inside nested bins.
    GstIterator* it =
        gst_bin_iterate_recurse(GST_BIN(Slots[static_cast<std::size_t>(slot)].Graph->Pipeline()));
    GValue item = G_VALUE_INIT;
    bool done = false;
    while (!done) {
        switch (gst_iterator_next(it, &item)) {
        case GST_ITERATOR_OK: {
            // The reference comes from item and is dropped by g_value_reset, so e is used only
            // before that.
            GstElement* e = GST_ELEMENT(g_value_get_object(&item));
            gchar* name = gst_element_get_name(e);
            list.push_back({name ? name : "", HasProperties(G_OBJECT(e))});
            g_free(name);
            g_value_reset(&item);
            break;
        }
        // RESYNC means the pipeline changed during the walk. The list is cleared and the walk
        // starts over, so no element appears twice.
        case GST_ITERATOR_RESYNC:
            list.clear();
            gst_iterator_resync(it);
            break;
        // DONE and ERROR both end the walk; after an ERROR the list keeps what was collected so
        // far.
        default:
            done = true;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(it);
}

void TMediaEngine::ShowFilterProperties(int slot, const std::string& filterName) {
    if (!Valid(slot) || filterName.empty() || !OnFilterProperties) return;
    const ADSEngine& s = Slots[static_cast<std::size_t>(slot)];
    if (!s.Graph) return;
    // The lookup searches nested bins and returns a new reference. The shared_ptr below releases
    // it and keeps the element alive for as long as the setter callback is held.
    GstElement* found = gst_bin_get_by_name(GST_BIN(s.Graph->Pipeline()), filterName.c_str());
    if (!found) return;
    std::shared_ptr<GstElement> element(found, [](GstElement* e) { gst_object_unref(e); });
    const std::vector<TFilterProperty> props = ReadProperties(G_OBJECT(found));
    // Nothing is shown for an element with no readable properties left after filtering.
    if (props.empty()) return;
    OnFilterProperties(filterName, props, [element](const std::string& name, const std::string& value) {
        // The setter checks writability again by name and returns false for unknown, read-only or
        // construct-only properties. gst_util_set_object_arg parses the text into the property's
        // type.
        GParamSpec* param = g_object_class_find_property(G_OBJECT_GET_CLASS(element.get()), name.c_str());
        if (!param || !(param->flags & G_PARAM_WRITABLE) || (param->flags & G_PARAM_CONSTRUCT_ONLY))
            return false;
        gst_util_set_object_arg(G_OBJECT(element.get()), name.c_str(), value.c_str());
        return true;
    });
}

} // namespace qv
