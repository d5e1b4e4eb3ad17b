// The PCM callback of a slot. The full engine makes one for every file it opens while the owner
// has a PCM handler; the slot's pipeline calls PcmData from a pad probe on the mixed audio
// (interleaved S16LE), on the streaming thread, and the object forwards the buffer with its slot
// number. Nothing here may touch windows: a handler that wants the UI thread must post there
// itself.
#pragma once

#include <cstdint>
#include <functional>

namespace qv {

class TPCMCallBack {
public:
    using TOnData =
        std::function<void(const std::uint8_t* data, std::uint32_t size, std::uint8_t bits,
                           std::uint32_t rate, std::uint8_t channels, int slot, std::uint32_t timeMs)>;

    explicit TPCMCallBack(int slot) : Slot(slot) {}

    // Always answers 0 (success), as the callback interface expects.
    int PcmData(const std::uint8_t* data, std::uint32_t size, std::uint8_t bits, std::uint32_t rate,
                std::uint8_t channels, std::uint32_t timeMs) const {
        if (OnData) OnData(data, size, bits, rate, channels, Slot, timeMs);
        return 0;
    }

    int Slot;
    TOnData OnData; // set before the slot opens a file; read on the streaming thread
};

} // namespace qv
