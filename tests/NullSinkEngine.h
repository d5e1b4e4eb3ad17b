// The real engine as the window's logic drives it (MediaEngineAdapter): two slots, the audio
// going to a null sink in real time, no window of its own for video.
#pragma once

#include <memory>

#include "engine/MediaEngine.h"
#include "windows/main/MediaEngineAdapter.h"

namespace qv::test {

inline std::unique_ptr<MediaEngineAdapter> NullSinkEngine() {
    auto engine = std::make_unique<TMediaEngine>(1, 0);
    engine->ForceNullAudio = true;
    engine->SetSlotCount(2);
    return std::make_unique<MediaEngineAdapter>(std::move(engine));
}

} // namespace qv::test
