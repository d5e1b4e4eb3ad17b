// The GStreamer pipeline of one engine slot.
//
// uridecodebin decodes the file; its pads are linked as they appear (on a streaming thread):
//   every audio pad, in pad order:  queue ! audioconvert ! audioresample ! volume  -> audiomixer
//   the mixer:                      audiomixer ! capsfilter(S16LE interleaved) ! audio sink
//   the first video pad:            queue ! videoconvert ! videocrop ! videoscale ! capsfilter !
//                                   videobox ! videoconvert ! video sink
//   anything else:                  queue ! fakesink
// So the n-th audio branch is audio stream n: its volume element is that stream's renderer
// volume, and the pipeline's volume is every branch's. The mixer and its sink are added with the
// first audio pad, so a file without audio prerolls without them. The PCM tap is a buffer probe
// on the capsfilter's source pad (the mixed audio that reaches the sink).
//
// The owner (the engine, on the UI thread) supplies the sinks before Render and calls
// everything else after it; branch data written on the streaming thread is guarded by a mutex.
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv {

class TPCMCallBack;

enum class TRenderResult {
    Rendered, // every stream found a branch
    Partial,  // some stream had no decoder; the others play
    Failed,   // nothing could be decoded, or the pipeline refused to preroll
    TimedOut, // no preroll within the time given
};

class TSlotPipeline {
public:
    // Null when GStreamer is not usable or its core elements are missing.
    static std::unique_ptr<TSlotPipeline> Create(const std::string& uri);
    ~TSlotPipeline();
    TSlotPipeline(const TSlotPipeline&) = delete;
    TSlotPipeline& operator=(const TSlotPipeline&) = delete;

    GstElement* Pipeline() const { return pipeline_; }

    // Before Render. Both take a floating or owned reference. Without a video sink, video pads
    // are discarded like any other stream.
    void SetAudioSink(GstElement* sink);
    void SetVideoSink(GstElement* sink);
    void SetPcmTap(const TPCMCallBack* callback);

    // Pauses the pipeline and waits for its preroll at most timeoutMs.
    TRenderResult Render(int timeoutMs);

    int AudioBranchCount() const;
    bool HasVideo() const;
    bool VideoSize(int& width, int& height, int& parN, int& parD) const;
    GstElement* VideoCrop() const { return crop_; }
    GstElement* VideoSizeFilter() const { return sizeFilter_; }
    GstElement* VideoBox() const { return box_; }
    GstElement* VideoSinkElement() const { return videoOut_; }

    // Audio branches count from 1. A level outside -10000..0 is refused (false), as the
    // platform's renderer refused it.
    bool BranchLevel(int n, int& level) const;
    bool SetBranchLevel(int n, int level);
    GstElement* BranchVolume(int n) const;

    void Run();
    void Pause();
    bool SeekNs(std::int64_t ns);
    bool PositionNs(std::int64_t& ns) const;
    // The length GStreamer reports, or else its estimate from the stream's size; a program
    // stream's is the span of its time stamps.
    bool DurationNs(std::int64_t& ns) const;

    // To the NULL state (every streaming thread has ended when it returns), then the tap is
    // removed. The pipeline cannot be used afterwards.
    void Shutdown();

private:
    TSlotPipeline() = default;
    static void OnPadAdded(GstElement* decoder, GstPad* pad, gpointer self);
    static void OnUnknownType(GstElement* decoder, GstPad* pad, GstCaps* caps, gpointer self);
    static GstPadProbeReturn OnPcmBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void LinkAudio(GstPad* pad);
    void LinkVideo(GstPad* pad);
    void LinkDiscard(GstPad* pad);
    bool EnsureMixer();
    bool EstimatedDurationNs(std::int64_t& ns) const;

    std::string uri_;
    GstElement* pipeline_ = nullptr;
    GstElement* decoder_ = nullptr;
    GstElement* audioSink_ = nullptr; // our reference until the pipeline takes it
    GstElement* videoSink_ = nullptr; // likewise
    GstElement* videoOut_ = nullptr;  // the video sink once it is in the pipeline
    GstElement* mixer_ = nullptr;
    GstElement* tapCaps_ = nullptr;
    GstElement* crop_ = nullptr;
    GstElement* sizeFilter_ = nullptr;
    GstElement* box_ = nullptr;
    GstPad* videoPad_ = nullptr; // sink pad of the video branch's queue (its caps: the video size)

    struct TBranch {
        GstElement* volume;
        int level;
    };
    mutable std::mutex mutex_;
    std::vector<TBranch> branches_;
    bool videoLinked_ = false;
    int unknownStreams_ = 0;
    bool shutDown_ = false;

    const TPCMCallBack* tap_ = nullptr;
    GstPad* tapPad_ = nullptr;
    gulong tapProbe_ = 0;
    std::atomic<int> tapRate_{0};
    std::atomic<int> tapChannels_{0};
};

// For a local file that the pipeline reads through the program-stream demuxer, the span of its
// time stamps (the demuxer's own length can be seconds short); false for any other stream.
bool ProgramStreamDurationNs(GstElement* pipeline, const std::string& uri, std::int64_t& ns);

// "file:///..." for a path (made absolute); a text that already has a scheme is kept.
std::string FileUri(const std::string& fileName);

} // namespace qv
