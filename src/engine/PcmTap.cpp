/*
 * Taps raw audio passing a pad and hands it to a callback as interleaved signed 16-bit
 * little-endian samples. Attach installs one probe for buffers and downstream events: the CAPS
 * event goes to Configure, which reads the format and builds a converter when the input is not
 * already S16LE, and each buffer goes to Deliver, which converts if needed and calls PcmData. The
 * probe keeps a raw this pointer with no destroy notify, so Detach must run before the tap is
 * destroyed. Configure and Deliver share configured_, converter_ and in_.
 */
#include "engine/PcmTap.h"

#include "engine/ASR_PCMData.h"

namespace qv {

void TPcmTap::Attach(GstPad* pad) {
    // Detach first drops any earlier probe and converter. Until a CAPS event passes the new probe,
    // configured_ stays false and Deliver drops buffers.
    Detach();
    pad_ = TGstRef<GstPad>::Ref(pad);
    probe_ = gst_pad_add_probe(
        pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        &TPcmTap::OnProbe, this, nullptr);
}

void TPcmTap::Detach() {
    if (pad_ && probe_) gst_pad_remove_probe(pad_.get(), probe_);
    probe_ = 0;
    pad_.reset();
    if (converter_) gst_audio_converter_free(converter_);
    converter_ = nullptr;
    configured_ = false;
}

GstPadProbeReturn TPcmTap::OnProbe(GstPad*, GstPadProbeInfo* info, gpointer self) {
    auto* tap = static_cast<TPcmTap*>(self);
    // Only CAPS events matter here; other events pass untouched.
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
            GstCaps* caps = nullptr;
            gst_event_parse_caps(event, &caps);
            tap->Configure(caps);
        }
    } else if (GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info)) {
        tap->Deliver(buffer);
    }
    // The data is always passed on; the tap only observes it.
    return GST_PAD_PROBE_OK;
}

void TPcmTap::Configure(GstCaps* caps) {
    if (converter_) gst_audio_converter_free(converter_);
    converter_ = nullptr;
    // Only interleaved layouts are accepted. Unparsable caps or a non-interleaved layout leave the
    // tap unconfigured, so Deliver drops every buffer.
    configured_ = caps && gst_audio_info_from_caps(&in_, caps) &&
                  GST_AUDIO_INFO_LAYOUT(&in_) == GST_AUDIO_LAYOUT_INTERLEAVED;
    // S16LE input needs no converter, and Deliver passes the mapped bytes on unchanged.
    if (!configured_ || GST_AUDIO_INFO_FORMAT(&in_) == GST_AUDIO_FORMAT_S16LE) return;
    GstAudioInfo out;
    // The output keeps the rate, channel count and channel positions; only the sample format
    // changes.
    gst_audio_info_set_format(&out, GST_AUDIO_FORMAT_S16LE, GST_AUDIO_INFO_RATE(&in_),
                              GST_AUDIO_INFO_CHANNELS(&in_), in_.position);
    // No dither: the callers analyse the samples, and the same input should give the same output.
    GstStructure* config = gst_structure_new("config", GST_AUDIO_CONVERTER_OPT_DITHER_METHOD,
                                             GST_TYPE_AUDIO_DITHER_METHOD, GST_AUDIO_DITHER_NONE, nullptr);
    // The converter takes ownership of config. A failed creation leaves the tap unconfigured.
    converter_ = gst_audio_converter_new(GST_AUDIO_CONVERTER_FLAG_NONE, &in_, &out, config);
    configured_ = converter_ != nullptr;
}

void TPcmTap::Deliver(GstBuffer* buffer) {
    if (!configured_ || !callback_) return;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    // The PTS is converted to milliseconds and cut to 32 bits; a buffer without a PTS reports 0.
    const auto timeMs = static_cast<std::uint32_t>(GST_CLOCK_TIME_IS_VALID(pts) ? pts / GST_MSECOND : 0);
    const auto rate = static_cast<std::uint32_t>(GST_AUDIO_INFO_RATE(&in_));
    const auto channels = static_cast<std::uint8_t>(GST_AUDIO_INFO_CHANNELS(&in_));
    const std::uint8_t* data = map.data;
    std::size_t size = map.size;
    if (converter_) {
        // For example, 4096 bytes of stereo 32-bit float (8 bytes per frame) give 512 frames, and
        // out_ becomes 512 × 2 bytes × 2 channels = 2048 bytes.
        const gsize frames = map.size / static_cast<gsize>(GST_AUDIO_INFO_BPF(&in_));
        out_.resize(frames * 2u * channels);
        gpointer in[] = {map.data};
        gpointer out[] = {out_.data()};
        // If conversion fails, the buffer is unmapped and dropped without a callback.
        if (!gst_audio_converter_samples(converter_, GST_AUDIO_CONVERTER_FLAG_NONE, in, frames, out,
                                         frames)) {
            gst_buffer_unmap(buffer, &map);
            return;
        }
        data = out_.data();
        size = out_.size();
    }
    // size counts bytes, and 16 is the sample width of both paths. The buffer is unmapped only
    // after the callback returns, so the callback must not keep the data pointer.
    callback_->PcmData(data, static_cast<std::uint32_t>(size), 16, rate, channels, timeMs);
    gst_buffer_unmap(buffer, &map);
}

} // namespace qv
