// The PCM tap of a slot: a pad probe on the mixed audio that hands every buffer to the slot's
// callback as interleaved signed 16-bit samples, on the streaming thread.
//
// The audio itself stays in the format the mixer and the sink agreed on; only the copy handed to
// the callback is converted, and only while a tap is attached, so a pipeline without a tap
// converts nothing.
#pragma once

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GstRef.h"

namespace qv {

class TPCMCallBack;

class TPcmTap {
public:
    explicit TPcmTap(std::shared_ptr<const TPCMCallBack> callback) : callback_(std::move(callback)) {}
    ~TPcmTap() { Detach(); }
    TPcmTap(const TPcmTap&) = delete;
    TPcmTap& operator=(const TPcmTap&) = delete;

    void Attach(GstPad* pad);
    // Call with the streaming threads stopped (or the pad's data flow blocked).
    void Detach();

private:
    static GstPadProbeReturn OnProbe(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void Configure(GstCaps* caps);
    void Deliver(GstBuffer* buffer);

    std::shared_ptr<const TPCMCallBack> callback_;
    TGstRef<GstPad> pad_;
    gulong probe_ = 0;
    // The streaming thread's own (the probe runs on one thread at a time).
    GstAudioInfo in_{};
    bool configured_ = false;
    GstAudioConverter* converter_ = nullptr; // none when the audio is S16 already
    std::vector<std::uint8_t> out_;
};

} // namespace qv
