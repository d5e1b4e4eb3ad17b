/*
 * Builds the quick-view engine: the constructor passes the quick flavour to the full engine, and
 * Execute, run synchronously by StartQuickEngine on the caller's thread, creates the engine, reads
 * the ENGINE settings into the shared fade flags and aspect mode, selects devices, then hands
 * ownership to OnReady.
 */
#include "engine/MediaEngineFast.h"

#include "config/APIIni.h"

namespace qv {

TMediaEngineFast::TMediaEngineFast(TVideoWindow notifyWindow, TVideoWindow videoOwner)
    : TMediaEngine(notifyWindow, videoOwner, TFlavour{true}) {}

TMediaEngineFast::~TMediaEngineFast() = default;

void TMediaEngineThread::Execute() {
    auto engine = std::make_unique<TMediaEngineFast>(NotifyWnd, VideoOwner);
    // Cleared first, so a setting now off drops a flag left set by an earlier start.
    FadeFlags = 0;
    if (IniBool("ENGINE", "M_SEEKFADE", IniFile, true, true)) FadeFlags |= ffSeekFade;
    if (IniBool("ENGINE", "M_STARTFADE", IniFile, true, true)) FadeFlags |= ffStartFade;
    if (IniBool("ENGINE", "M_STOPFADE", IniFile, true, true)) FadeFlags |= ffStopFade;
    AspectMode = static_cast<std::uint8_t>(IniInt("ENGINE", "ARATIO", IniFile, true, 1));
    engine->SelectAudioDevice(IniInt("ENGINE", "DEV_AUDIO", IniFile, true, 0));
    engine->SelectMidiDevice(IniInt("ENGINE", "DEV_MIDI", IniFile, true, 0));
    engine->DefaultAspectMode = AspectMode;
    // Without OnReady the engine is destroyed when Execute returns.
    if (OnReady) OnReady(std::move(engine));
}

void StartQuickEngine(const std::string& fileName, TVideoWindow videoOwner, TVideoWindow notifyWnd,
                      const TMediaEngineThread::TOnReady& onReady, std::uint8_t& fadeFlags,
                      std::uint8_t& aspectMode, const std::string& settingsFile) {
    // Lives on the stack; only the references to fadeFlags and aspectMode outlive it.
    TMediaEngineThread thread(fadeFlags, aspectMode);
    thread.OnReady = onReady;
    thread.FileName = fileName;
    thread.VideoOwner = videoOwner;
    thread.NotifyWnd = notifyWnd;
    thread.IniFile = settingsFile;
    thread.Execute();
}

} // namespace qv
