/*
 * Forwards each IEngine call to the owned TMediaEngine and turns the engine's six callback members
 * into calls on an IEngineEvents. Most methods pass arguments straight through. A few translate:
 * HasVideoWindow tests the engine's video DC against zero, MuteStream chooses between whole-slot
 * and per-stream silence, the filter and device queries turn out-parameters into returned vectors,
 * and SetDefaultAspectMode writes an engine field. SetEvents(nullptr) clears all six hooks, and
 * the destructor calls it while engine_ still exists.
 */
#include "windows/main/MediaEngineAdapter.h"

#include <utility>

namespace qv {

MediaEngineAdapter::MediaEngineAdapter(std::unique_ptr<TMediaEngine> engine) : engine_(std::move(engine)) {}

MediaEngineAdapter::~MediaEngineAdapter() {
    // Runs before engine_ is destroyed, because members are destroyed after the destructor body.
    SetEvents(nullptr);
}

// Each lambda copies the raw events pointer, so the listener must stay alive until a later
// SetEvents call replaces or clears the hooks; a new call overwrites all six at once.
void MediaEngineAdapter::SetEvents(IEngineEvents* events) {
    TMediaEngine& e = *engine_;
    // A null listener clears every hook rather than leaving callbacks bound to an earlier
    // listener.
    if (!events) {
        e.OnStateChange = nullptr;
        e.OnComplete = nullptr;
        e.OnTick = nullptr;
        e.OnProgress = nullptr;
        e.OnGetVideoRect = nullptr;
        e.OnVideoSize = nullptr;
        return;
    }
    e.OnStateChange = [events](int slot, bool active, int code) { events->EngineStateChanged(slot, active, code); };
    // closeIt is passed by reference, so whatever the listener writes is the value the engine
    // reads back.
    e.OnComplete = [events](bool& closeIt, int slot) { events->EngineComplete(closeIt, slot); };
    e.OnTick = [events](int slot) { events->EngineTick(slot); };
    e.OnProgress = [events](int slot, const std::string& name, bool ok, int code, int step, double elapsed) {
        events->EngineProgress(slot, name, ok, code, step, elapsed);
    };
    // The listener fills rect in place; the engine reads the result after the call.
    e.OnGetVideoRect = [events](TVideoRect& rect) { events->EngineVideoRect(rect); };
    e.OnVideoSize = [events](int slot, const std::string& name, int width, int height) {
        events->EngineVideoSize(slot, name, width, height);
    };
}

bool MediaEngineAdapter::OpenMedia(const std::string& fileName, int slot, bool autoPlay) {
    return engine_->OpenMedia(fileName, slot, autoPlay);
}
void MediaEngineAdapter::CloseMedia(int slot) {
    engine_->CloseMedia(slot);
}
bool MediaEngineAdapter::IsOpened(int slot) const {
    return engine_->IsOpened(slot);
}
TMediaKind MediaEngineAdapter::SlotKind(int slot) const {
    return engine_->SlotKind(slot);
}
bool MediaEngineAdapter::HasMidi() const {
    return engine_->HasMidi();
}
bool MediaEngineAdapter::HasVideoWindow(int slot) const {
    // A zero device context is taken to mean the slot has no video window.
    return engine_->GetVideoDC(slot) != 0;
}
bool MediaEngineAdapter::GetVideoSize(int slot, int& width, int& height) const {
    return engine_->GetVideoSize(slot, width, height);
}

bool MediaEngineAdapter::IsPlaying(int slot) const {
    return engine_->IsPlaying(slot);
}
void MediaEngineAdapter::PlayPause(int slot, bool pause) {
    engine_->PlayPause(slot, pause);
}
void MediaEngineAdapter::Stop(int slot) {
    engine_->Stop(slot);
}
void MediaEngineAdapter::FadeOut(int slot, int mode) {
    engine_->FadeOut(slot, mode);
}
void MediaEngineAdapter::FadeIn(int slot) {
    engine_->FadeIn(slot);
}
void MediaEngineAdapter::FadeInStream(int slot, int n) {
    engine_->FadeInStream(slot, n);
}

void MediaEngineAdapter::SetVolume(int slot, int volume) {
    engine_->SetVolume(slot, volume);
}
void MediaEngineAdapter::SetStreamVolume(int slot, int volume, int n) {
    engine_->SetStreamVolume(slot, volume, n);
}
// n == 0 stands for the whole slot and sets its volume level to silence. Any other n silences only
// that stream: MuteStream(2, 0) mutes all of slot 2, and MuteStream(2, 3) mutes only its stream 3.
void MediaEngineAdapter::MuteStream(int slot, int n) {
    if (n == 0)
        engine_->SetVolumeLevel(slot, kLevelSilence);
    else
        engine_->SetStreamVolumeLevel(slot, kLevelSilence, n);
}
int MediaEngineAdapter::AudioStreamCount(int slot) const {
    return engine_->AudioStreamCount(slot);
}

std::int32_t MediaEngineAdapter::Duration(int slot) const {
    return engine_->Duration(slot);
}
std::int32_t MediaEngineAdapter::Position(int slot) const {
    return engine_->Position(slot);
}
int MediaEngineAdapter::PositionPercent(int slot) const {
    return engine_->PositionPercent(slot);
}
void MediaEngineAdapter::SeekPercent(int slot, int percent) {
    engine_->SeekPercent(slot, percent);
}
void MediaEngineAdapter::SeekTo(int slot, std::int64_t ms) {
    engine_->SeekTo(slot, ms);
}

void MediaEngineAdapter::SetAspectMode(int slot, int mode) {
    engine_->SetAspectMode(slot, mode);
}
void MediaEngineAdapter::SetDefaultAspectMode(int mode) {
    // A plain field write on the engine: unlike SetAspectMode, it names no slot.
    engine_->DefaultAspectMode = mode;
}

std::vector<TFilterEntry> MediaEngineAdapter::ListFilters(int slot) const {
    // The vector starts empty, so it holds only what the engine adds for this slot.
    std::vector<TFilterEntry> list;
    engine_->ListFilters(slot, list);
    return list;
}
void MediaEngineAdapter::ShowFilterProperties(int slot, const std::string& name) {
    engine_->ShowFilterProperties(slot, name);
}

std::vector<std::string> MediaEngineAdapter::AudioDevices() const {
    // Same out-parameter pattern as ListFilters; an engine that reports no devices yields an empty
    // vector.
    std::vector<std::string> names;
    engine_->GetAudioDevices(names);
    return names;
}
std::vector<std::string> MediaEngineAdapter::MidiDevices() const {
    std::vector<std::string> names;
    engine_->GetMidiDevices(names);
    return names;
}
void MediaEngineAdapter::SelectAudioDevice(int index) {
    engine_->SelectAudioDevice(index);
}
void MediaEngineAdapter::SelectMidiDevice(int index) {
    engine_->SelectMidiDevice(index);
}

} // namespace qv
