// One slot of an engine (the engine's ADSEngine record); the engine's own, not its owners'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/MediaKinds.h"
#include "engine/ASR_PCMData.h"
#include "engine/BusBridge.h"
#include "engine/EngineTypes.h"
#include "engine/SlotPipeline.h"

namespace qv {

struct ADSEngine {
    TMediaKind Kind = static_cast<TMediaKind>(0); // 0 while empty
    std::string FileName;                         // cut to 255 bytes at a character boundary
    bool Opened = false;                          // Graph is complete, DurationMs > 0
    std::unique_ptr<TSlotPipeline> Graph;
    bool VideoWindow = false; // the picture goes to the owner's window
    int SavedVolume = kLevelSilence;
    int AspectMode = amLetterBox;
    std::int64_t DurationMs = 0;
    // The PCM callback of the open file: made at the open with the owner's OnPCMData of that
    // moment, shared with the pipeline's tap; none when no tap was attached.
    std::shared_ptr<TPCMCallBack> PcmCallback;
    // Not in the historical record: the run state the owner asked for (the pipeline's own
    // state lags behind asynchronous changes), the rectangle and the pointer state of the video,
    // the text of the last error.
    TPlayState State = psNone;
    TVideoRect VideoRect;
    bool CursorHidden = false;
    std::string ErrorText;
    std::shared_ptr<TBusReport> BusReport;
    // Bus events carry the generation of their pipeline; those of another are stale.
    unsigned Generation = 0;
    // Changes with every open and close asked of the slot: an open or a close that calls out to
    // the owner (whose handler may run pending events) goes on only while it is unchanged.
    unsigned Ticket = 0;
};

} // namespace qv
