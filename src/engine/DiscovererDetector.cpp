/*
 * Implements IMediaDetector with GStreamer's discoverer. Open runs a blocking discovery of one
 * file, converts each leaf stream into a TMediaDescription cached in streams_, and records the
 * overall length. The query methods only read that cache: StreamCount requires Open to have been
 * called, and StreamMediaType and StreamLength require a successful SelectStream. Helper functions
 * convert a stream's first caps structure into an AVI-style FourCC or a wave format tag. One
 * object opens one file, so the factory makes a new detector for each use.
 */
#include "engine/DiscovererDetector.h"

#include <cstring>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <string_view>

#include "engine/GstInit.h"
#include "engine/GstRef.h"

namespace qv {
namespace {

// gst_structure_get_int leaves value untouched when the field is missing, which the layer default
// below relies on.
bool Field(const GstStructure* s, const char* name, int& value) {
    return gst_structure_get_int(s, name, &value);
}

// The first character goes into the lowest byte, so "ABCD" gives 'A' | 'B'<<8 | 'C'<<16 | 'D'<<24.
// Each character is cast to uint8 first so that characters above 127 do not sign-extend. Any
// length other than 4 gives 0.
std::uint32_t FourCCOf(std::string_view text) {
    if (text.size() != 4) return 0;
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

// The FourCC an AVI file would carry for the codec the caps name; 0 when there is none (and for
// uncompressed RGB, whose code is 0 as well).
std::uint32_t VideoFourCC(const GstStructure* s) {
    const std::string_view name = gst_structure_get_name(s);
    guint32 fourcc = 0;
    // An explicit fourcc field in the caps takes precedence over the mapping by name.
    if (gst_structure_get_uint(s, "fourcc", &fourcc)) return fourcc;
    int v = 0;
    if (name == "video/x-h264") return MakeFourCC("H264");
    if (name == "video/x-h265") return MakeFourCC("HEVC");
    if (name == "video/x-h263") return MakeFourCC("H263");
    if (name == "video/x-xvid") return MakeFourCC("XVID");
    if (name == "video/x-vp8") return MakeFourCC("VP80");
    if (name == "video/x-vp9") return MakeFourCC("VP90");
    if (name == "video/x-av1") return MakeFourCC("AV01");
    if (name == "video/x-huffyuv") return MakeFourCC("HFYU");
    if (name == "video/x-cinepak") return MakeFourCC("CVID");
    if (name == "video/x-dv") return MakeFourCC("DVSD");
    if (name == "image/jpeg") return MakeFourCC("MJPG");
    // Version 3 gives DIV3, 4 gives DIVX, and any other version (for example 5) gives DX50. The
    // mpeg and msmpeg branches below work the same way: the listed versions map to their codes and
    // every other version falls to the last one.
    if (name == "video/x-divx" && Field(s, "divxversion", v))
        return v == 3 ? MakeFourCC("DIV3") : v == 4 ? MakeFourCC("DIVX") : MakeFourCC("DX50");
    if (name == "video/mpeg" && Field(s, "mpegversion", v))
        return v == 1 ? MakeFourCC("MPG1") : v == 2 ? MakeFourCC("MPG2") : MakeFourCC("MP4V");
    if (name == "video/x-msmpeg" && Field(s, "msmpegversion", v))
        return v == 41 ? MakeFourCC("MPG4") : v == 42 ? MakeFourCC("MP42") : MakeFourCC("MP43");
    if (name == "video/x-wmv") {
        // When a format string is present it alone decides the result, even if it is not four
        // characters long (which gives 0). The version field is consulted only when there is no
        // format string.
        if (const char* f = gst_structure_get_string(s, "format")) return FourCCOf(f);
        if (Field(s, "wmvversion", v))
            return v == 1 ? MakeFourCC("WMV1") : v == 2 ? MakeFourCC("WMV2") : MakeFourCC("WMV3");
    }
    if (name == "video/x-raw") {
        const char* f = gst_structure_get_string(s, "format");
        if (f && std::strlen(f) == 4 && std::strpbrk(f, "YUVI")) return FourCCOf(f);
    }
    return 0;
}

// The wave format tag of the codec the caps name, where the codec has one.
std::uint16_t WaveFormatTag(const GstStructure* s) {
    const std::string_view name = gst_structure_get_name(s);
    int v = 0;
    if (name == "audio/x-raw") {
        const char* f = gst_structure_get_string(s, "format");
        // A format starting with 'F', such as "F32LE", gets 0x0003. Every other raw format, or a
        // missing format, gets 0x0001.
        return f && f[0] == 'F' ? 0x0003 : 0x0001;
    }
    if (name == "audio/mpeg" && Field(s, "mpegversion", v)) {
        if (v != 1) return 0x00FF; // AAC
        // The layer defaults to 3 when the caps carry no layer field.
        int layer = 3;
        Field(s, "layer", layer);
        return layer == 3 ? 0x0055 : 0x0050;
    }
    if (name == "audio/x-ac3" || name == "audio/ac3") return 0x2000;
    if (name == "audio/x-dts") return 0x2001;
    if (name == "audio/x-alaw") return 0x0006;
    if (name == "audio/x-mulaw") return 0x0007;
    if (name == "audio/x-gsm" || name == "audio/ms-gsm") return 0x0031;
    // wmaversion 1 and 2 have their own tags, and every other version shares the third.
    if (name == "audio/x-wma" && Field(s, "wmaversion", v)) return v == 1 ? 0x0160 : v == 2 ? 0x0161 : 0x0162;
    if (name == "audio/x-adpcm") {
        const char* layout = gst_structure_get_string(s, "layout");
        // Other ADPCM layouts fall through to 0.
        if (layout && std::strcmp(layout, "microsoft") == 0) return 0x0002;
        if (layout && std::strcmp(layout, "dvi") == 0) return 0x0011;
    }
    return 0;
}

bool IsMidi(std::string_view capsName) {
    return capsName == "audio/midi" || capsName == "audio/x-midi-event" || capsName == "audio/riff-midi";
}

TMediaDescription Describe(GstDiscovererStreamInfo* info, const GstStructure* s) {
    TMediaDescription mt;
    if (GST_IS_DISCOVERER_VIDEO_INFO(info)) {
        auto* v = GST_DISCOVERER_VIDEO_INFO(info);
        mt.MajorType = TMajorType::Video;
        mt.FormatType = TFormatType::VideoInfo;
        mt.HasFormatBlock = true;
        const guint num = gst_discoverer_video_info_get_framerate_num(v);
        const guint den = gst_discoverer_video_info_get_framerate_denom(v);
        // The frame time is in 100-ns units, rounded to nearest. For example, 25/1 gives 400000,
        // and 30000/1001 gives 333666.67, which rounds to 333667. A zero numerator (unknown rate)
        // gives 0.
        mt.AvgTimePerFrame = num > 0 ? static_cast<std::int64_t>(10000000.0 * den / num + 0.5) : 0;
        mt.Width = static_cast<std::int32_t>(gst_discoverer_video_info_get_width(v));
        mt.Height = static_cast<std::int32_t>(gst_discoverer_video_info_get_height(v));
        mt.BitCount = static_cast<std::int32_t>(gst_discoverer_video_info_get_depth(v));
        // Without caps the compression stays 0.
        mt.Compression = s ? VideoFourCC(s) : 0;
    } else if (GST_IS_DISCOVERER_AUDIO_INFO(info)) {
        auto* a = GST_DISCOVERER_AUDIO_INFO(info);
        mt.MajorType = TMajorType::Audio;
        mt.FormatType = TFormatType::WaveFormatEx;
        mt.HasFormatBlock = true;
        mt.Channels = static_cast<std::int32_t>(gst_discoverer_audio_info_get_channels(a));
        mt.SamplesPerSec = static_cast<std::int32_t>(gst_discoverer_audio_info_get_sample_rate(a));
        // The bitrate falls back from nominal to maximum, and then, for raw audio only, to rate ×
        // channels × depth. For example, 44100 × 2 × 16 = 1411200 bits, which gives 176400 bytes
        // per second. Compressed audio with no bitrate stays 0.
        guint bits = gst_discoverer_audio_info_get_bitrate(a);
        if (bits == 0) bits = gst_discoverer_audio_info_get_max_bitrate(a);
        if (bits == 0 && s && std::string_view(gst_structure_get_name(s)) == "audio/x-raw")
            bits = static_cast<guint>(mt.SamplesPerSec) * static_cast<guint>(mt.Channels) *
                   gst_discoverer_audio_info_get_depth(a);
        mt.AvgBytesPerSec = static_cast<std::int32_t>(bits / 8);
        mt.FormatTag = s ? WaveFormatTag(s) : 0;
    } else if (GST_IS_DISCOVERER_SUBTITLE_INFO(info)) {
        mt.MajorType = TMajorType::Text;
        mt.FormatType = TFormatType::Other;
    } else {
        mt.MajorType = TMajorType::Stream;
        mt.FormatType = TFormatType::Other;
    }
    return mt;
}

} // namespace

bool TDiscovererDetector::Open(const std::string& fileName) {
    // opened_ is set before any step that can fail, so a second Open on the same object always
    // returns false. After a failed Open, StreamCount succeeds and reports 0 streams.
    if (opened_ || !EnsureGStreamer()) return false;
    opened_ = true;
    GError* err = nullptr;
    gchar* uri = gst_filename_to_uri(fileName.c_str(), &err);
    if (!uri) {
        g_clear_error(&err);
        return false;
    }
    // The timeout becomes nanoseconds, so the default of 5 gives 5 × GST_SECOND.
    const auto disc = TGstRef<GstDiscoverer>::Adopt(
        gst_discoverer_new(static_cast<GstClockTime>(timeoutSeconds_) * GST_SECOND, &err));
    g_clear_error(&err);
    if (!disc) {
        g_free(uri);
        return false;
    }
    const auto info = TGstRef<GstDiscovererInfo>::Adopt(gst_discoverer_discover_uri(disc.get(), uri, &err));
    g_free(uri);
    g_clear_error(&err);
    if (!info) return false;
    const GstDiscovererResult result = gst_discoverer_info_get_result(info.get());
    // Files with missing plugins are still described, from their caps alone. Every other non-OK
    // result fails the Open.
    if (result != GST_DISCOVERER_OK && result != GST_DISCOVERER_MISSING_PLUGINS) return false;

    // The list holds every level of the topology: containers, and wrappers that lead to the next
    // level (an MP3's ID3 tag, a MIDI file's outer level); only leaf streams are described.
    GList* list = gst_discoverer_info_get_stream_list(info.get());
    for (GList* l = list; l; l = l->next) {
        auto* s = GST_DISCOVERER_STREAM_INFO(l->data);
        if (GST_IS_DISCOVERER_CONTAINER_INFO(s)) continue;
        // get_next returns a reference that must be released. A stream with a next level is a
        // wrapper, not a leaf.
        if (GstDiscovererStreamInfo* next = gst_discoverer_stream_info_get_next(s)) {
            gst_discoverer_stream_info_unref(next);
            continue;
        }
        const auto caps = TGstRef<GstCaps>::Adopt(gst_discoverer_stream_info_get_caps(s));
        // Only the first caps structure is used, and empty or missing caps give a null structure.
        const GstStructure* st =
            caps && gst_caps_get_size(caps.get()) > 0 ? gst_caps_get_structure(caps.get(), 0) : nullptr;
        // MIDI events are no stream the player can describe; the collector's MIDI rule does.
        if (!st || !IsMidi(gst_structure_get_name(st))) streams_.push_back(Describe(s, st));
    }
    // This frees the list and the stream references it holds.
    gst_discoverer_stream_info_list_free(list);
    const GstClockTime d = gst_discoverer_info_get_duration(info.get());
    // An invalid duration gives 0. Otherwise nanoseconds become seconds, for example 90500000000
    // becomes 90.5.
    length_ = GST_CLOCK_TIME_IS_VALID(d) ? static_cast<double>(d) / GST_SECOND : 0;
    return true;
}

bool TDiscovererDetector::StreamCount(int& count) {
    if (!opened_) return false;
    count = static_cast<int>(streams_.size());
    return true;
}

bool TDiscovererDetector::SelectStream(int index) {
    // An out-of-range index fails and leaves the previous selection in place.
    if (index < 0 || index >= static_cast<int>(streams_.size())) return false;
    current_ = index;
    return true;
}

bool TDiscovererDetector::StreamMediaType(TMediaDescription& mt) {
    if (current_ < 0) return false;
    // current_ is set only by SelectStream after a bounds check, so the index is within streams_.
    mt = streams_[static_cast<std::size_t>(current_)];
    return true;
}

bool TDiscovererDetector::StreamLength(double& seconds) {
    if (current_ < 0) return false;
    // Every stream reports the same whole-file length.
    seconds = length_;
    return true;
}

void InstallDiscovererDetector() {
    // Each call makes a fresh detector, because a detector can open only one file.
    SetMediaDetectorFactory([] { return std::make_unique<TDiscovererDetector>(); });
}

} // namespace qv
