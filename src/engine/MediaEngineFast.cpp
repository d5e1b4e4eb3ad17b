#include "engine/MediaEngineFast.h"

#include "config/APIIni.h"
#include "config/PluginSettPath.h"

namespace qv {

TMediaEngineFast::TMediaEngineFast(TVideoWindow notifyWindow, TVideoWindow videoOwner)
    : TMediaEngine(notifyWindow, videoOwner, TFlavour{true}) {}

TMediaEngineFast::~TMediaEngineFast() = default;

void TMediaEngineThread::Execute() {
    auto engine = std::make_unique<TMediaEngineFast>(NotifyWnd, VideoOwner);
    FadeFlags = 0;
    if (IniBool("ENGINE", "M_SEEKFADE", SettingsFile, true, true)) FadeFlags |= ffSeekFade;
    if (IniBool("ENGINE", "M_STARTFADE", SettingsFile, true, true)) FadeFlags |= ffStartFade;
    if (IniBool("ENGINE", "M_STOPFADE", SettingsFile, true, true)) FadeFlags |= ffStopFade;
    AspectMode = static_cast<std::uint8_t>(IniInt("ENGINE", "ARATIO", SettingsFile, true, 1));
    engine->SelectAudioDevice(IniInt("ENGINE", "DEV_AUDIO", SettingsFile, true, 0));
    engine->SelectMidiDevice(IniInt("ENGINE", "DEV_MIDI", SettingsFile, true, 0));
    engine->DefaultAspectMode = AspectMode;
    if (OnReady) OnReady(std::move(engine));
}

void StartQuickEngine(const std::string& fileName, TVideoWindow videoOwner, TVideoWindow notifyWnd,
                      const TMediaEngineThread::TOnReady& onReady, std::uint8_t& fadeFlags,
                      std::uint8_t& aspectMode) {
    TMediaEngineThread thread(fadeFlags, aspectMode);
    thread.OnReady = onReady;
    thread.FileName = fileName;
    thread.VideoOwner = videoOwner;
    thread.NotifyWnd = notifyWnd;
    thread.Execute();
}

} // namespace qv
