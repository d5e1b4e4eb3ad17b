/*
 * Plays files through the engine's two slots. A new file goes to the other slot when the shown one
 * already holds a file; its fade-in and the old slot's fade-out run later as queued steps, each
 * tagged with a generation count so that a later command can settle them or make them do nothing.
 * Volume changes combine the master volume with each stream's offset and mute before they reach
 * the engine. Seek keys build up a percentage, which the seek timer commits once the tracker's
 * Tick returns true. Engine events update the shared TPlayerState for the shown slot only and go
 * out as signals; the end of a file moves on in the playlist unless an open is running.
 */
#include "windows/main/PlaybackControl.h"

#include <algorithm>

#include "platform/FileSys.h"
#include "windows/main/StreamStates.h"

namespace qv {
namespace {

// The sum is taken in 64 bits and clamped to 0..100, so a sum such as volume plus an offset cannot
// overflow before the clamp: Percent(150) = 100, Percent(-5) = 0.
int Percent(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, 100));
}

// Counts a PlayFile in progress, also when it leaves by an exception.
class OpeningScope {
public:
    // The count behind Opening(); since it counts rather than flags, nested scopes keep Opening()
    // true until the outermost one ends.
    explicit OpeningScope(int& counter) : counter_(counter) { ++counter_; }
    ~OpeningScope() { --counter_; }
    OpeningScope(const OpeningScope&) = delete;
    OpeningScope& operator=(const OpeningScope&) = delete;

private:
    int& counter_;
};

} // namespace

PlaybackControl::PlaybackControl(TPlayerState& state, TVXList& list, TSettingsContext& settings,
                                 QObject* parent)
    : QObject(parent), state_(state), list_(list), settings_(settings) {
    // Each tick asks the seek key tracker whether the pending seek can be committed.
    seekTimer_.setInterval(kSeekTickMs);
    connect(&seekTimer_, &QTimer::timeout, this, &PlaybackControl::SeekTimerTick);
}

// A single bit test against the fade flags in the settings, e.g. M_STARTFADE for opens and
// M_SEEKFADE for play and seek.
bool PlaybackControl::HasFade(std::uint8_t flag) const {
    return (settings_.Values.FadeFlags & flag) != 0;
}

// Detaches from the engine so that no event reaches this object after it is gone.
PlaybackControl::~PlaybackControl() {
    if (engine_) engine_->SetEvents(nullptr);
}

// Clearing Pending and bumping Generation makes every fade step already queued for the previous
// engine return at its generation check.
void PlaybackControl::SetEngine(IEngine* engine) {
    fade_.Pending = false;
    ++fade_.Generation;
    if (engine_) engine_->SetEvents(nullptr);
    engine_ = engine;
    if (engine_) engine_->SetEvents(this);
}

bool PlaybackControl::IsOpened() const {
    return engine_ && engine_->IsOpened(state_.Slot);
}

bool PlaybackControl::IsPlaying() const {
    return engine_ && engine_->IsPlaying(state_.Slot);
}

std::int32_t PlaybackControl::Position() const {
    return engine_ ? engine_->Position(state_.Slot) : 0;
}

// ---- opening files ----------------------------------------------------------------------------

bool PlaybackControl::PlayFile(const std::string& name) {
    // Returns false without touching the state when there is no engine, the window is closing, the
    // name is empty or the file is missing. Settling first starts a pending fade-in at once and
    // closes its old slot, so the slot choice below sees settled slots.
    if (!engine_ || state_.Closing || name.empty() || !FileExists(name)) return false;
    SettleFades(true);
    // Held for the whole open, so an end-of-file event during it only closes its slot (see
    // EngineComplete).
    OpeningScope scope(opening_);
    emit openStarted();

    const int oldSlot = state_.Slot;
    // With Slot 0 holding a file the new one goes to slot 1; with slot 0 empty it is reused.
    const int newSlot = engine_->IsOpened(oldSlot) ? 1 - oldSlot : oldSlot;
    // A failed open leaves the shown file as it was, with what its buttons showed (the new
    // slot's own events may have changed them meanwhile).
    const TRemoteButtons buttons = state_.Buttons;
    const TMediaKind kind = state_.MediaKind;
    const std::int32_t seekPercent = state_.SeekPercent;

    const bool ok = newSlot != oldSlot ? OpenInOtherSlot(name, oldSlot, newSlot) : OpenInShownSlot(name);
    if (ok) {
        state_.InfoReady = false;
        if (layout_ && !engine_->HasVideoWindow(state_.Slot)) layout_->ShowTools(layout_->ToolsVisible());
        emit fileOpened(QString::fromStdString(name));
    } else if (engine_->IsOpened(state_.Slot)) {
        state_.Buttons = buttons;
        state_.MediaKind = kind;
        state_.SeekPercent = seekPercent;
    }
    // On failure the tag pane goes back to the file shown before.
    emit tagFileChanged(QString::fromStdString(ok ? name : state_.CurrentFile));
    emit buttonsChanged();
    return ok;
}

// A file is open in the shown slot: the new one goes to the other slot. Over a playing file the
// new one fades in while the old one fades out and closes, right after the caller got its answer
// (with the start fade switched off it starts at once and the old one closes at once); over a
// paused or stopped file the new one is opened but not started.
bool PlaybackControl::OpenInOtherSlot(const std::string& name, int oldSlot, int newSlot) {
    const bool oldPlaying = engine_->IsPlaying(oldSlot);
    // Slot moves before the open, so the new slot's state events during OpenMedia pass the
    // shown-slot filter in EngineStateChanged; on failure it is moved back.
    state_.Slot = newSlot;
    // Opened with the last argument false: whether and how the new file starts is decided below.
    if (!engine_->OpenMedia(name, newSlot, false)) {
        state_.Slot = oldSlot;
        return false;
    }
    RememberFile(name);
    ApplyVolume(newSlot, settings_.Values.Volume);
    const bool startFade = HasFade(M_STARTFADE);
    // Four cases: old playing with start fade, queued fades; old playing without it, the new file
    // starts and the old closes now; old stopped or paused with start fade, the old fades out and
    // closes while the new one stands; otherwise the old closes at once.
    if (oldPlaying) {
        if (startFade) {
            ScheduleFades(newSlot, oldSlot);
        } else {
            engine_->PlayPause(newSlot, false);
            engine_->CloseMedia(oldSlot);
        }
    } else if (startFade) {
        engine_->FadeOut(oldSlot, fmClose);
    } else {
        engine_->CloseMedia(oldSlot);
    }
    return true;
}

// The last argument is true only with the start fade off; with it on the start waits for the
// queued fade-in, and -1 marks that no old slot is to be closed.
bool PlaybackControl::OpenInShownSlot(const std::string& name) {
    const bool startFade = HasFade(M_STARTFADE);
    if (!engine_->OpenMedia(name, state_.Slot, !startFade)) return false;
    RememberFile(name);
    ApplyVolume(state_.Slot, settings_.Values.Volume);
    if (startFade) ScheduleFades(state_.Slot, -1);
    return true;
}

// ---- fades after an open ----------------------------------------------------------------------

void PlaybackControl::ScheduleFades(int newSlot, int oldSlot) {
    fade_.Pending = true;
    // Bumping the generation voids any step still queued from an earlier open.
    ++fade_.Generation;
    fade_.NewSlot = newSlot;
    fade_.OldSlot = oldSlot;
    QueueFadeStep(true);
}

void PlaybackControl::QueueFadeStep(bool fadeIn) {
    // The generation is captured now; the queued call runs on a later turn of the event loop,
    // after the caller of PlayFile has its answer.
    const unsigned generation = fade_.Generation;
    QMetaObject::invokeMethod(
        this, [this, generation, fadeIn] { RunFadeStep(generation, fadeIn); }, Qt::QueuedConnection);
}

void PlaybackControl::RunFadeStep(unsigned generation, bool fadeIn) {
    if (!fade_.Pending || generation != fade_.Generation) return; // settled or replaced meanwhile
    // Nothing can be faded without an engine or while closing, so the pending fades are simply
    // dropped.
    if (!engine_ || state_.Closing) {
        fade_.Pending = false;
        return;
    }
    if (fadeIn) {
        // A file closed meanwhile (a failure while it stood) is not started; the old one still goes.
        if (state_.Slot == fade_.NewSlot && engine_->IsOpened(fade_.NewSlot)) StartFadeIn();
        // Checked again after StartFadeIn, since a command handled during the synchronous fade may
        // have settled or replaced these fades.
        if (!fade_.Pending || generation != fade_.Generation) return;
        if (fade_.OldSlot >= 0) {
            // A request that came during the fade-in is served before the fade-out.
            QueueFadeStep(false);
            return;
        }
        // No old slot (the open reused the shown slot): the fades are done.
        fade_.Pending = false;
        return;
    }
    const int old = fade_.OldSlot;
    // Cleared before the engine calls, so a step or a settle that runs meanwhile finds nothing
    // pending.
    fade_.Pending = false;
    // Whatever happened to the old file meanwhile, its slot does not stay open.
    if (old == state_.Slot) return;
    // A playing old file fades out and then closes (fmClose); one that is only open closes at
    // once; a slot already closed is left alone.
    if (engine_->IsPlaying(old))
        engine_->FadeOut(old, fmClose);
    else if (engine_->IsOpened(old))
        engine_->CloseMedia(old);
}

void PlaybackControl::SettleFades(bool startNew) {
    // Bumping the generation turns every queued step of this open into a no-op. PlayFile and
    // ReleaseFile pass startNew true; Pause, Stop and PlayOrResume pass false and leave the new
    // file as it stands.
    if (!fade_.Pending) return;
    fade_.Pending = false;
    ++fade_.Generation;
    if (!engine_) return;
    const int shown = fade_.NewSlot;
    if (startNew && state_.Slot == shown && engine_->IsOpened(shown) && !engine_->IsPlaying(shown))
        engine_->PlayPause(shown, false);
    const int old = fade_.OldSlot;
    // The old slot closes without a fade unless it has become the shown slot again.
    if (old >= 0 && old != state_.Slot && engine_->IsOpened(old)) engine_->CloseMedia(old);
}

void PlaybackControl::RememberFile(const std::string& name) {
    state_.CurrentFile = name;
    // The key comes from the name and the shown slot's duration (0 without an engine).
    state_.StreamKey = StreamKeyFor(name, engine_ ? engine_->Duration(state_.Slot) : 0);
    BuildStreamMenus();
}

void PlaybackControl::BuildStreamMenus() {
    // Every stream starts over: a mute left from the previous file must not silence this one.
    state_.Filters.clear();
    state_.StreamCount = 0;
    // Streams keeps at least one entry even when nothing is open, since ApplyVolume reads
    // Streams[0].
    state_.Streams.assign(1, TStreamState{});
    if (engine_ && engine_->IsOpened(state_.Slot)) {
        for (TFilterEntry& f : engine_->ListFilters(state_.Slot))
            if (f.name != state_.CurrentFile) state_.Filters.push_back(std::move(f));
        // A negative stream count from the engine is taken as 0.
        state_.StreamCount = std::max(engine_->AudioStreamCount(state_.Slot), 0);
        state_.Streams =
            LoadStreamStates(settings_, state_.StreamKey, state_.StreamCount, settings_.Values.RestoreAParam);
        if (state_.StreamCount > 0) state_.Buttons.MuteDown = state_.Streams[0].Muted;
        // Mute stays usable without counted streams when the engine reports MIDI.
        state_.Buttons.MuteEnabled = state_.StreamCount > 0 || engine_->HasMidi();
    }
    emit streamsChanged();
    emit buttonsChanged();
}

bool PlaybackControl::PlayListItem(int index) {
    // The list's current entry and the selection move only after the file actually opened.
    if (index < 0 || index >= list_.Count()) return false;
    if (!PlayFile(list_.PathAt(index))) return false;
    list_.SetCurrent(index);
    SelectLine(index);
    return true;
}

bool PlaybackControl::PlayFirstPlayable() {
    // Entries are tried in order and the first that opens wins; if none does, the answer is the
    // user's reply to texts 2100 and 2101 (false without dialogs).
    for (int i = 0; i < list_.Count(); ++i)
        if (PlayListItem(i)) return true;
    if (!dialogs_) return false;
    return dialogs_->AskYesNo(settings_.LangText(2100) + "\n" + settings_.LangText(2101));
}

std::optional<TResumePoint> PlaybackControl::ReleaseFile(const std::string& fileName) {
    if (!engine_ || state_.Closing) return std::nullopt;
    // A file whose fade-in is still queued counts as playing: it is started now, so that it
    // comes back running, and the one it replaces is closed.
    SettleFades(true);
    const int slot = state_.Slot;
    // Nothing is released unless fileName is exactly the current file and the shown slot holds it.
    if (fileName.empty() || state_.CurrentFile != fileName || !engine_->IsOpened(slot)) return std::nullopt;
    TResumePoint at{slot, engine_->Position(slot), engine_->IsPlaying(slot)};
    engine_->CloseMedia(slot);
    return at;
}

bool PlaybackControl::ResumeFile(const std::string& fileName, const TResumePoint& at) {
    // Only slots 0 and 1 are accepted.
    if (!engine_ || state_.Closing || at.Slot < 0 || at.Slot > 1) return false;
    OpeningScope scope(opening_);
    // Set before the open for the same reason as in OpenInOtherSlot; there is no fade here, and
    // the file plays only when it played before the release.
    state_.Slot = at.Slot;
    if (!engine_->OpenMedia(fileName, at.Slot, false)) return false;
    RememberFile(fileName);
    ApplyVolume(at.Slot, settings_.Values.Volume);
    if (at.PositionMs > 0) engine_->SeekTo(at.Slot, at.PositionMs);
    if (at.Playing) engine_->PlayPause(at.Slot, false);
    state_.InfoReady = false;
    emit fileOpened(QString::fromStdString(fileName));
    emit buttonsChanged();
    return true;
}

void PlaybackControl::AnswerDuration(const std::string& fileName, double& seconds) const {
    // The shown slot's kind: a MIDI file still fading out in the other slot does not count.
    if (engine_ && engine_->SlotKind(state_.Slot) == mkMidi && !fileName.empty() && fileName == state_.CurrentFile)
        seconds = engine_->Duration(state_.Slot) / 1000.0;
}

// ---- volume and streams -----------------------------------------------------------------------

void PlaybackControl::StartFadeIn() {
    if (!engine_) return;
    const int slot = state_.Slot;
    // The range is cut to the shorter of StreamCount and Streams, so a short Streams vector is
    // never read past its end. No mute: the whole slot fades in; some muted among several streams:
    // each unmuted stream fades in by its 1-based number; a single muted stream gets no fade.
    if (state_.StreamCount >= 1) {
        const auto first = state_.Streams.begin();
        const auto last = first + std::min<std::ptrdiff_t>(state_.StreamCount, std::ssize(state_.Streams));
        const bool anyMuted = std::any_of(first, last, [](const TStreamState& s) { return s.Muted; });
        if (!anyMuted) {
            engine_->FadeIn(slot);
        } else if (state_.StreamCount > 1) {
            for (auto it = first; it != last; ++it)
                if (!it->Muted) engine_->FadeInStream(slot, static_cast<int>(it - first) + 1);
        }
    }
    // A file whose streams are not counted, or whose only stream is muted, is started without
    // a fade; so is one the fades left standing.
    if (!engine_->IsPlaying(slot)) engine_->PlayPause(slot, false);
}

void PlaybackControl::ApplyVolume(int slot, int volume) {
    // Guards the Streams[0] reads below and at the end.
    if (state_.Streams.empty()) state_.Streams.resize(1);
    if (engine_) {
        // Level = master + stream offset - 100, clamped: master 80 with offset 90 gives 70; master
        // 30 with offset 50 gives 0.
        const auto level = [volume](const TStreamState& s) {
            return Percent(std::int64_t{volume} + s.Volume - 100);
        };
        // One stream is handled as the slot's volume, with its mute sent as stream 1; several
        // streams get per-stream calls numbered from 1; with no streams only MIDI is handled, mute
        // as stream 0 and the master volume unchanged.
        if (state_.StreamCount == 1) {
            if (state_.Streams[0].Muted)
                engine_->MuteStream(slot, 1);
            else
                engine_->SetVolume(slot, level(state_.Streams[0]));
        } else if (state_.StreamCount > 1) {
            const int n = std::min<int>(state_.StreamCount, static_cast<int>(state_.Streams.size()));
            for (int i = 1; i <= n; ++i) {
                const TStreamState& s = state_.Streams[static_cast<std::size_t>(i - 1)];
                if (s.Muted)
                    engine_->MuteStream(slot, i);
                else
                    engine_->SetStreamVolume(slot, level(s), i);
            }
        } else if (state_.MediaKind == mkMidi) {
            if (state_.Streams[0].Muted)
                engine_->MuteStream(slot, 0);
            else
                engine_->SetVolume(slot, Percent(volume));
        }
    }
    state_.Buttons.MuteDown = state_.Streams[0].Muted;
    // Stored clamped even without an engine, so the next open uses it.
    settings_.Values.Volume = Percent(volume);
    emit buttonsChanged();
}

bool PlaybackControl::ChangeVolume(std::int64_t delta) {
    if (!engine_) return false;
    // Stored even with nothing open: 95 + 10 gives 100. It is pushed to the engine only when the
    // shown slot holds a file.
    settings_.Values.Volume = Percent(std::int64_t{settings_.Values.Volume} + delta);
    if (engine_->IsOpened(state_.Slot)) ApplyVolume(state_.Slot, settings_.Values.Volume);
    emit volumeChanged(settings_.Values.Volume);
    return true;
}

void PlaybackControl::SetVolumeFromSlider(int volume) {
    settings_.Values.Volume = Percent(volume);
    if (engine_ && engine_->IsOpened(state_.Slot)) ApplyVolume(state_.Slot, settings_.Values.Volume);
    emit volumeChanged(settings_.Values.Volume);
}

bool PlaybackControl::ToggleMute(int n) {
    // n is 1-based and checked against Streams, not StreamCount; the toggle applies whether a file
    // is open or not, and ToggleStreamMute adds that check.
    if (n < 1 || n > static_cast<int>(state_.Streams.size())) return false;
    TStreamState& s = state_.Streams[static_cast<std::size_t>(n - 1)];
    s.Muted = !s.Muted;
    ApplyVolume(state_.Slot, settings_.Values.Volume);
    return true;
}

void PlaybackControl::ToggleStreamMute(int n) {
    if (IsOpened()) ToggleMute(n);
}

void PlaybackControl::ShowFilterProperties(const std::string& caption) {
    if (!IsOpened()) return;
    const std::size_t b = caption.find_first_not_of(' ');
    const std::size_t e = caption.find_last_not_of(' ');
    // Spaces are trimmed at both ends ("  Decoder " gives "Decoder"); a caption of only spaces
    // becomes empty. e can be npos only when b is, so substr only gets valid bounds.
    engine_->ShowFilterProperties(state_.Slot, b == std::string::npos ? std::string() : caption.substr(b, e - b + 1));
}

void PlaybackControl::SetAspectMode(int mode) {
    // The mode is narrowed to 8 bits and stored, then applied to the shown slot.
    settings_.Values.AspectMode = static_cast<std::uint8_t>(mode);
    if (engine_) engine_->SetAspectMode(state_.Slot, settings_.Values.AspectMode);
}

void PlaybackControl::ApplyEngineSettings() {
    if (!engine_) return;
    engine_->SetDefaultAspectMode(settings_.Values.AspectMode);
    engine_->SelectAudioDevice(state_.AudioDevice);
    engine_->SelectMidiDevice(state_.MidiDevice);
}

// ---- transport --------------------------------------------------------------------------------

void PlaybackControl::PlayOrResume() {
    if (!engine_) return;
    SettleFades(false);
    // Nothing open yet: play the current entry (the first when there is no current one), also
    // when the list holds a single entry.
    if (list_.Count() >= 1 && !engine_->IsOpened(0) && !engine_->IsOpened(1)) {
        const int current = list_.CurrentIndex;
        // An out-of-range current index falls back to entry 0.
        PlayListItem(current >= 0 && current < list_.Count() ? current : 0);
        return;
    }
    if (!engine_->IsOpened(state_.Slot)) return;
    // With the seek fade the volume is pushed again before the fade-in starts the slot.
    if (HasFade(M_SEEKFADE)) {
        ApplyVolume(state_.Slot, settings_.Values.Volume);
        StartFadeIn();
    } else {
        engine_->PlayPause(state_.Slot, false);
    }
}

void PlaybackControl::Pause() {
    if (!engine_) return;
    SettleFades(false);
    // fmPause tells the engine to pause when the fade-out ends; PlayPause with true pauses at
    // once.
    if (HasFade(M_SEEKFADE))
        engine_->FadeOut(state_.Slot, fmPause);
    else
        engine_->PlayPause(state_.Slot, true);
}

void PlaybackControl::Stop() {
    if (!engine_) return;
    SettleFades(false);
    if (HasFade(M_STOPFADE))
        engine_->FadeOut(state_.Slot, fmStop);
    else
        engine_->Stop(state_.Slot);
    // Emitted at once so the time displays show the stop without waiting for a tick.
    emit timeChanged();
}

void PlaybackControl::PlayNeighbour(bool next) {
    const int lines = list_.Count();
    if (lines == 0) return;
    const int last = lines - 1;
    const int selected = SelectedLine();
    int index = 0;
    // Wraps around: with 5 lines, next from 4 or from -1 gives 0, previous from 0 or -1 gives 4,
    // and previous from an out-of-range 7 gives min(6, 4) = 4.
    if (next)
        index = selected + 1 <= last && selected + 1 >= 0 ? selected + 1 : 0;
    else
        index = selected - 1 < 0 ? last : std::min(selected - 1, last);
    PlayListItem(index);
    // The selection moves to index even when the file failed to open.
    SelectLine(index);
}

int PlaybackControl::SelectedLine() const {
    // The pane's selection wins; without a pane, CurrentIndex is used only when in range, else -1.
    if (pane_) return pane_->SelectedIndex();
    const int current = list_.CurrentIndex;
    return current >= 0 && current < list_.Count() ? current : -1;
}

void PlaybackControl::SelectLine(int index) {
    if (pane_) pane_->SelectLine(index);
}

// ---- seeking ----------------------------------------------------------------------------------

void PlaybackControl::SeekToPercent(int percent) {
    if (!engine_) return;
    engine_->SeekPercent(state_.Slot, Percent(percent));
    // A running file gets the fade-in again after the jump; seeked is emitted only when a file is
    // open.
    if (HasFade(M_SEEKFADE) && engine_->IsPlaying(state_.Slot)) StartFadeIn();
    if (engine_->IsOpened(state_.Slot)) emit seeked();
}

void PlaybackControl::SeekToTime(std::int64_t ms) {
    if (!engine_ || state_.Closing || !engine_->IsOpened(state_.Slot)) return;
    const std::int64_t length = engine_->Duration(state_.Slot);
    // Held within the file, a negative length counting as 0: length 60000 with ms 75000 seeks to
    // 60000.
    engine_->SeekTo(state_.Slot, std::clamp<std::int64_t>(ms, 0, std::max<std::int64_t>(length, 0)));
    if (HasFade(M_SEEKFADE) && engine_->IsPlaying(state_.Slot)) StartFadeIn();
    emit seeked();
}

void PlaybackControl::SeekKey(int delta) {
    if (state_.Closing) return;
    // Only a press for which Press() returns true starts the timer. The percent changes only in
    // the preview; the real seek waits for CommitSeek, and SeekPending keeps EngineTick from
    // overwriting the preview.
    if (seekKeys_.Press()) seekTimer_.start();
    state_.SeekPending = true;
    state_.SeekPercent = TSeekKeyTracker::Step(state_.SeekPercent, delta);
    emit seekPreview(state_.SeekPercent);
}

void PlaybackControl::SeekKeyReleased() {
    seekKeys_.Release();
}

void PlaybackControl::FocusLost() {
    seekKeys_.FocusLost();
}

void PlaybackControl::SeekTimerTick() {
    // The timer runs until the tracker's Tick returns true, then the seek is committed once.
    if (!seekKeys_.Tick()) return;
    seekTimer_.stop();
    CommitSeek();
}

void PlaybackControl::PreviewSeek(int percent) {
    if (!IsOpened()) return;
    state_.SeekPending = true;
    state_.SeekPercent = Percent(percent);
    emit seekPreview(state_.SeekPercent);
}

void PlaybackControl::CommitSeek() {
    if (IsOpened() && state_.SeekPending) SeekToPercent(state_.SeekPercent);
    // Cleared even when nothing is open, so a stale preview is not committed later.
    state_.SeekPending = false;
}

void PlaybackControl::Shutdown() {
    // The same invalidation as in SetEngine: queued fade steps turn into no-ops.
    fade_.Pending = false;
    ++fade_.Generation;
    seekTimer_.stop();
    seekKeys_.Reset();
    if (engine_) engine_->SetEvents(nullptr);
}

// ---- engine events ----------------------------------------------------------------------------

void PlaybackControl::EngineStateChanged(int slot, bool, int code) {
    // Events from a slot that is fading out, or any event after Closing is set, change nothing.
    if (state_.Closing || slot != state_.Slot) return;
    TRemoteButtons& b = state_.Buttons;
    switch (code) {
    case scOpened:
    case scRunning:
        b.StopEnabled = true;
        b.PlayPauseEnabled = true;
        // A file opened without being started (over a paused one, or before its fade-in)
        // offers "play": the button sends the command that fits what the slot does.
        b.PlayPauseTag = code == scOpened && engine_ && !engine_->IsPlaying(slot) ? cmPlay : cmPause;
        // Without an engine the previous kind is kept.
        state_.MediaKind = engine_ ? engine_->SlotKind(slot) : state_.MediaKind;
        if (state_.MediaKind == mkVideo) {
            b.ShotEnabled = true;
            if (code == scOpened && engine_) engine_->SetAspectMode(slot, settings_.Values.AspectMode);
        } else {
            b.ShotEnabled = false;
            // Only on open: a file without video clears VideoPresent and leaves full screen.
            if (code == scOpened) {
                state_.VideoPresent = false;
                if (layout_ && layout_->IsFullScreen()) layout_->SetFullScreen(false);
            }
        }
        break;
    case scPaused:
        b.StopEnabled = true;
        b.PlayPauseEnabled = true;
        b.PlayPauseTag = cmPlay;
        break;
    case scStopped:
        b.StopEnabled = false;
        b.ShotEnabled = false;
        b.PlayPauseEnabled = true;
        b.PlayPauseTag = cmPlay;
        state_.SeekPercent = 0;
        break;
    case scClosed:
        b.StopEnabled = false;
        b.ShotEnabled = false;
        b.PlayPauseEnabled = false;
        b.MuteEnabled = false;
        b.PlayPauseTag = cmPlay;
        state_.SeekPercent = 0;
        state_.VideoPresent = false;
        break;
    default:
        break;
    }
    // Sent after Buttons, MediaKind and SeekPercent are updated, so listeners read the new values.
    emit shownStateChanged(code);
    emit buttonsChanged();
}

void PlaybackControl::EngineComplete(bool& closeSlot, int slot) {
    // Set first, so every early return below still closes the finished slot.
    closeSlot = true;
    // The end of a file that is no longer shown (it is fading out), or one that arrives while
    // another file opens, only closes its slot: playing on from here would open a file inside
    // the open that is running.
    if (state_.Closing || slot != state_.Slot || Opening()) return;
    const int count = list_.Count();
    if (count == 0) return;
    const int current = list_.CurrentIndex;
    // Count 3, current 2: the end-of-list action; current 0: entries 1 then 2 are tried. The loop
    // skips entries that fail, and when all fail the end action runs.
    if (current >= count - 1) {
        RunEndOfListAction();
        return;
    }
    for (int i = std::max(current + 1, 0); i < count; ++i)
        if (PlayListItem(i)) return;
    RunEndOfListAction();
}

void PlaybackControl::RunEndOfListAction() {
    switch (state_.ListEndAction) {
    case leStop:
        // leStop closes both slots; leRestart plays entry 0; leCloseWindow closes both slots and
        // then asks for the window to close.
        engine_->CloseMedia(0);
        engine_->CloseMedia(1);
        break;
    case leRestart:
        PlayListItem(0);
        break;
    case leCloseWindow:
        engine_->CloseMedia(0);
        engine_->CloseMedia(1);
        // The window must not go away inside the engine's event: the close is queued.
        QMetaObject::invokeMethod(
            this, [this] { emit closeRequested(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
}

void PlaybackControl::EngineTick(int slot) {
    // Skipped while a seek is pending, so the slider keeps the previewed percent;
    // seekPercentChanged fires only when the percent differs.
    if (state_.Closing || !engine_ || slot != state_.Slot || state_.SeekPending || !engine_->IsOpened(slot)) return;
    emit timeChanged();
    const int p = engine_->PositionPercent(slot);
    if (p != state_.SeekPercent) {
        state_.SeekPercent = p;
        emit seekPercentChanged(p);
    }
}

void PlaybackControl::EngineProgress(int, const std::string& fileName, bool ok, int code, int step, double) {
    if (state_.Closing) return;
    // The status text is the file's name part, ": ", language text 3000 + code and a space; it is
    // cleared later at step 100 or on failure.
    const std::string text = std::string(NamePart(fileName)) + ": " + settings_.LangText(3000 + code) + " ";
    emit progressMessage(QString::fromStdString(text), step == 100 || !ok);
}

void PlaybackControl::EngineVideoRect(TVideoRect& rect) {
    // Without a layout the engine's rect is left untouched.
    if (layout_) rect = layout_->VideoArea();
}

void PlaybackControl::EngineVideoSize(int slot, const std::string&, int width, int height) {
    if (state_.Closing) return;
    // Set for a report from either slot.
    state_.VideoPresent = true;
    emit videoSizeReported(slot, width, height);
}

} // namespace qv
