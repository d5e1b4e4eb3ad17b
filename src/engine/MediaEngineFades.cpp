// The fades of TMediaEngine. Each is one ramp through the levels the historical stepwise loop set
// (FadeStep every FadeDelay ms), applied to every sample by the streams' volume elements, so
// nothing is heard in steps; the call still takes the loop's time and returns once the ramp has
// been heard.
#include <chrono>
#include <thread>

#include "engine/EngineSlot.h"
#include "engine/MediaEngine.h"

namespace qv {
namespace {

constexpr int kSettleMs = 2000;
// A ramp whose stream stops moving (its end reached, a starved sink) is not waited for longer.
constexpr auto kStallLimit = std::chrono::milliseconds(1000);

} // namespace

void TMediaEngine::SetFadeSpeed(int speed) {
    FadePeriod = FadePeriodForSpeed(speed);
}

int TMediaEngine::FadeStep() const {
    return FadeStepForPeriod(FadePeriod);
}

void TMediaEngine::PlayRamp(ADSEngine& s, const std::vector<int>& streams, const std::vector<int>& levels) {
    TSlotPipeline& graph = *s.Graph;
    const bool starts = s.State != psRunning;
    if (streams.empty() || levels.empty()) {
        if (starts) RunSlot(s);
        return;
    }
    const std::int64_t stepNs = static_cast<std::int64_t>(std::max(FadeDelay, 0)) * 1000000;
    const std::int64_t spanNs = stepNs * static_cast<std::int64_t>(levels.size() - 1);
    // The streams start the ramp with their next samples.
    if (starts && graph.LouderThan(streams, levels.front())) {
        // What the streams passed on while they stood was made at their old level and would be
        // heard first; it is made again from the position, with the ramp.
        graph.WaitSettled(kSettleMs);
        std::int64_t position = 0;
        graph.PositionNs(position);
        graph.StartRamp(streams, stepNs, levels);
        graph.SeekNs(position);
        graph.WaitSettled(kSettleMs);
    } else {
        graph.StartRamp(streams, stepNs, levels);
    }
    if (starts) RunSlot(s);

    std::int64_t last = -1;
    auto lastMove = std::chrono::steady_clock::now();
    for (;;) {
        std::int64_t position = -1;
        graph.PositionNs(position);
        const std::int64_t started = graph.RampStartedNs(streams);
        if (started >= 0 && position >= started + spanNs) break;
        const auto now = std::chrono::steady_clock::now();
        if (position != last) {
            last = position;
            lastMove = now;
        } else if (now - lastMove > kStallLimit) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    graph.EndRamp(streams, levels.back());
}

void TMediaEngine::FadeOut(int slot, int mode) {
    ADSEngine* s = SlotAt(slot);
    if (!s) return;
    int level = 0;
    if (s->Graph && GetPlayState(slot) == psRunning && GraphLevel(*s, level)) {
        s->SavedVolume = level; // for the next fade-in
        PlayRamp(*s, AllStreams(*s), FadeDownLevels(level, FadeStep()));
    }
    switch (mode) {
    case fmClose:
        CloseMedia(slot);
        break;
    case fmStop:
        if (s->Graph) {
            PauseSlot(*s);
            s->Graph->SeekNs(0);
            RaiseState(slot, true, scStopped);
        }
        break;
    case fmPause:
        if (s->Graph) {
            PauseSlot(*s);
            RaiseState(slot, true, scPaused);
        }
        break;
    default:
        break;
    }
}

// stream -1: every stream. strict: nothing at all when the level cannot be read, and SavedVolume
// left alone (FadeIn); otherwise an unreadable level counts as 0 and SavedVolume follows the
// ramp (FadeInStream, FadeInLevel).
void TMediaEngine::FadeUp(int slot, int stream, bool strict) {
    ADSEngine* s = SlotAt(slot);
    if (!s || !s->Graph) return;
    int target = 0;
    if (strict) {
        if (!GraphLevel(*s, target)) return;
    } else {
        target = stream >= 0 ? GetStreamVolumeLevel(slot, stream) : GetVolumeLevel(slot);
    }
    if (s->SavedVolume != target && s->SavedVolume > -1000) target = s->SavedVolume;
    const std::vector<int> levels = FadeUpLevels(target, FadeStep());
    PlayRamp(*s, stream >= 0 ? std::vector<int>{stream} : AllStreams(*s), levels);
    if (!strict) s->SavedVolume = levels.back();
    RaiseState(slot, true, scRunning);
}

void TMediaEngine::FadeIn(int slot) {
    FadeUp(slot, -1, true);
}

void TMediaEngine::FadeInStream(int slot, int n) {
    FadeUp(slot, n, false);
}

void TMediaEngine::FadeInLevel(int slot) {
    FadeUp(slot, -1, false);
}

} // namespace qv
