// An engine of two slots that plays nothing: it keeps each slot's state, raises the state
// events the full engine raises for each call, and writes every call into a log
// ("open 1 b.mp3 play", "fadeout 0 close", "volume 1 80", ...). Files listed in `failing` do
// not open; `streams` gives a file's audio stream count (1 when not listed).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSys.h"
#include "windows/main/IEngine.h"

namespace qv::test {

// Fakes the engine interface over a two-entry array of Slot records, so window code can be driven
// without media. Each call first appends its line to log, even when the slot is then refused.
// State-changing calls then update the slot and call back through events, when one is set.
// Complete and Tick are called by the test itself, in place of the engine's own end-of-media and
// timer reports, and generation lets Complete tell whether its handler reopened the slot.
class FakeEngine : public IEngine {
public:
    struct Slot {
        bool opened = false;
        bool playing = false;
        TMediaKind kind = static_cast<TMediaKind>(0);
        std::string file;
        int streams = 0;
        // Rises on each successful open and on each close; Complete compares it before and after
        // the handler to spot a reopen.
        unsigned generation = 0;
    };

    void SetEvents(IEngineEvents* e) override { events = e; }

    bool OpenMedia(const std::string& name, int slot, bool autoPlay) override {
        Note("open " + std::to_string(slot) + " " + std::string(NamePart(name)) + (autoPlay ? " play" : ""));
        if (!Valid(slot)) return false;
        const TMediaKind kind = MediaKindOf(name);
        // One video at a time: opening a video closes every open video slot, the target included,
        // so their "close" lines follow the "open" line in log.
        if (kind == mkVideo)
            for (int i = 0; i < 2; ++i)
                if (units[i].opened && units[i].kind == mkVideo) CloseMedia(i);
        if (units[slot].opened) CloseMedia(slot);
        if (events) events->EngineProgress(slot, name, true, 3, 3, 0);
        // Runs after the first progress event but before the failing check, so the callback sees
        // the old media closed and the new one not yet opened.
        if (duringOpen) duringOpen();
        // A failing file leaves the slot closed, because any old media was already closed above,
        // and reports progress with false.
        if (failing.count(std::string(NamePart(name)))) {
            if (events) events->EngineProgress(slot, name, false, 100, 10, 0);
            return false;
        }
        Slot& s = units[slot];
        s.opened = true;
        s.playing = autoPlay;
        s.kind = kind;
        s.file = name;
        auto it = streams.find(std::string(NamePart(name)));
        // A listed count wins; otherwise a MIDI file gets 0 and any other kind gets 1. For
        // example, streams["b.mp3"] = 2 gives 2, and an unlisted mp3 gives 1.
        s.streams = it != streams.end() ? it->second : (kind == mkMidi ? 0 : 1);
        ++s.generation;
        if (kind == mkVideo && events) events->EngineVideoSize(slot, name, 160, 120);
        if (events) events->EngineProgress(slot, name, true, 15, 100, 0);
        Raise(slot, scOpened);
        return true;
    }
    void CloseMedia(int slot) override {
        Note("close " + std::to_string(slot));
        if (!Valid(slot)) return;
        // The generation survives the reset, so a close also counts as a change: generation 1
        // becomes 2 while every other field returns to its default.
        const unsigned generation = units[slot].generation + 1;
        units[slot] = Slot{};
        units[slot].generation = generation;
        if (events) events->EngineStateChanged(slot, false, scClosed);
    }
    bool IsOpened(int slot) const override { return Valid(slot) && units[slot].opened; }
    TMediaKind SlotKind(int slot) const override { return Valid(slot) ? units[slot].kind : TMediaKind{}; }
    bool HasMidi() const override { return units[0].kind == mkMidi || units[1].kind == mkMidi; }
    bool HasVideoWindow(int slot) const override { return IsOpened(slot) && units[slot].kind == mkVideo; }
    bool GetVideoSize(int slot, int& w, int& h) const override {
        w = h = 0;
        if (!HasVideoWindow(slot)) return false;
        w = 160;
        h = 120;
        return true;
    }

    bool IsPlaying(int slot) const override { return IsOpened(slot) && units[slot].playing; }
    void PlayPause(int slot, bool pause) override {
        Note("playpause " + std::to_string(slot) + (pause ? " pause" : " run"));
        if (!IsOpened(slot)) return;
        // Only a real change raises an event. Pausing a paused slot, or running a running one, is
        // logged but leaves the state and events alone.
        if (units[slot].playing && pause) {
            units[slot].playing = false;
            Raise(slot, scPaused);
        } else if (!units[slot].playing && !pause) {
            units[slot].playing = true;
            Raise(slot, scRunning);
        }
    }
    void Stop(int slot) override {
        Note("stop " + std::to_string(slot));
        if (!IsOpened(slot)) return;
        units[slot].playing = false;
        Raise(slot, scStopped);
    }
    void FadeOut(int slot, int mode) override {
        // Indexed by mode 1..3; any other mode is logged as "?".
        static const char* names[] = {"", "close", "stop", "pause"};
        Note("fadeout " + std::to_string(slot) + " " + (mode >= 1 && mode <= 3 ? names[mode] : "?"));
        if (!Valid(slot)) return;
        if (mode == fmClose) {
            CloseMedia(slot);
            // Drops the "close n" line that CloseMedia just wrote, so the log keeps only "fadeout
            // n close".
            log.pop_back(); // the close is the fade's own action
        } else if (IsOpened(slot)) {
            units[slot].playing = false;
            // Unlike PlayPause, this raises the event even when the slot was already not playing.
            Raise(slot, mode == fmStop ? scStopped : scPaused);
        }
    }
    void FadeIn(int slot) override {
        Note("fadein " + std::to_string(slot));
        if (!IsOpened(slot)) return;
        units[slot].playing = true;
        Raise(slot, scRunning);
    }
    void FadeInStream(int slot, int n) override {
        Note("fadeinstream " + std::to_string(slot) + " " + std::to_string(n));
        if (!IsOpened(slot)) return;
        units[slot].playing = true;
        Raise(slot, scRunning);
    }

    void SetVolume(int slot, int volume) override {
        Note("volume " + std::to_string(slot) + " " + std::to_string(volume));
    }
    void SetStreamVolume(int slot, int volume, int n) override {
        Note("streamvolume " + std::to_string(slot) + " " + std::to_string(volume) + " " + std::to_string(n));
    }
    void MuteStream(int slot, int n) override {
        Note("mute " + std::to_string(slot) + " " + std::to_string(n));
    }
    int AudioStreamCount(int slot) const override { return IsOpened(slot) ? units[slot].streams : 0; }

    // The length is fixed at 61500 ms (61.5 s) while open; position and percent come from the
    // public fields the test sets.
    std::int32_t Duration(int slot) const override { return IsOpened(slot) ? 61500 : 0; }
    std::int32_t Position(int slot) const override { return IsOpened(slot) ? position : 0; }
    int PositionPercent(int slot) const override { return IsOpened(slot) ? percent : 0; }
    void SeekPercent(int slot, int p) override { Note("seek " + std::to_string(slot) + " " + std::to_string(p)); }
    void SeekTo(int slot, std::int64_t ms) override {
        Note("seekto " + std::to_string(slot) + " " + std::to_string(ms));
    }

    void SetAspectMode(int slot, int mode) override {
        Note("aspect " + std::to_string(slot) + " " + std::to_string(mode));
    }
    void SetDefaultAspectMode(int mode) override { defaultAspect = mode; }

    std::vector<TFilterEntry> ListFilters(int slot) const override {
        if (!IsOpened(slot)) return {};
        // The first entry is the slot's file path marked false, followed by two fixed entries
        // marked true.
        return {{units[slot].file, false}, {"audioconvert0", true}, {"volume0", true}};
    }
    void ShowFilterProperties(int slot, const std::string& name) override {
        Note("properties " + std::to_string(slot) + " " + name);
    }

    std::vector<std::string> AudioDevices() const override { return {"Default device"}; }
    std::vector<std::string> MidiDevices() const override { return {"Software synthesizer"}; }
    void SelectAudioDevice(int index) override { audioDevice = index; }
    void SelectMidiDevice(int index) override { midiDevice = index; }

    // End of media in a slot, as the engine reports it: the handler may play on; the slot is
    // closed afterwards unless the handler reopened it.
    void Complete(int slot) {
        // Complete does no Valid check, so slot must be 0 or 1. closeIt starts true, and the
        // handler keeps the slot by setting it false or by reopening, which raises generation.
        const unsigned generation = units[slot].generation;
        bool closeIt = true;
        if (events) events->EngineComplete(closeIt, slot);
        if (closeIt && units[slot].generation == generation && units[slot].opened) CloseMedia(slot);
    }
    void Tick(int slot) {
        // Ticks only while the slot is playing, so a paused or stopped slot gets none.
        if (events && IsPlaying(slot)) events->EngineTick(slot);
    }

    std::array<Slot, 2> units{};
    std::vector<std::string> log;
    std::set<std::string> failing;
    std::map<std::string, int> streams;
    IEngineEvents* events = nullptr;
    std::function<void()> duringOpen; // runs inside every open, as a queued event could
    // The device fields and defaultAspect stay -1 until a Select or SetDefaultAspectMode call
    // stores a value.
    int position = 0, percent = 0, defaultAspect = -1, audioDevice = -1, midiDevice = -1;

private:
    // Every slot-taking method checks this, directly or through IsOpened, before it touches units.
    static bool Valid(int slot) { return slot == 0 || slot == 1; }
    void Note(std::string line) { log.push_back(std::move(line)); }
    void Raise(int slot, int code) {
        if (events) events->EngineStateChanged(slot, true, code);
    }
};

} // namespace qv::test
