// The GStreamer pipeline of one engine slot.
//
// uridecodebin decodes the file; its pads are linked as they appear (on a streaming thread):
//   every audio pad, in pad order:  queue ! audioconvert ! audioresample ! volume  -> audiomixer
//   the mixer:                      audiomixer ! audio sink
//   the first video pad:            queue ! videoconvert ! videocrop ! videoscale ! capsfilter !
//                                   videobox ! videoconvert ! video sink
//   anything else:                  queue ! fakesink
// So the n-th audio branch is audio stream n: its volume element is that stream's renderer
// volume, and the pipeline's volume is every branch's. The mixer and its sink are added with the
// first audio pad, so a file without audio prerolls without them. The PCM tap is a probe on the
// mixer's output (the mixed audio that reaches the sink).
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

#include "engine/GstRef.h"

namespace qv {

class TPCMCallBack;
class TPcmTap;

enum class TRenderResult {
    Rendered, // every stream found a branch
    Partial,  // some stream had no decoder; the others play
    Failed,   // nothing could be decoded, or the pipeline refused to preroll
    TimedOut, // no preroll within the time given
};

class TSlotPipeline {
public:
    // Null when GStreamer is not usable or its core elements are missing. decodeVideo false:
    // video streams are passed over undecoded (nobody shows the pictures of an audio file).
    static std::unique_ptr<TSlotPipeline> Create(const std::string& uri, bool decodeVideo = true);
    ~TSlotPipeline();
    TSlotPipeline(const TSlotPipeline&) = delete;
    TSlotPipeline& operator=(const TSlotPipeline&) = delete;

    GstElement* Pipeline() const { return pipeline_.get(); }

    // Before Render. Without a video sink, video pads are discarded like any other stream;
    // without an audio sink the audio plays into a fakesink.
    void SetAudioSink(TGstRef<GstElement> sink);
    void SetVideoSink(TGstRef<GstElement> sink);
    // The tap sees the mixed audio as 16-bit samples; without one nothing is converted for it.
    void SetPcmTap(std::shared_ptr<const TPCMCallBack> callback);

    // Pauses the pipeline and waits for its preroll at most timeoutMs.
    TRenderResult Render(int timeoutMs);
    // Waits at most timeoutMs for a state change in progress (the preroll after a seek).
    void WaitSettled(int timeoutMs) const;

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

    // Ramps: a volume that moves through levels stepNs apart, applied to every sample by a
    // control source bound to a branch's volume element. A branch starts its ramp with the first
    // samples it takes after StartRamp, so nothing it passed on before at its old level is
    // changed and nothing after it is missed; RampStartedNs is the latest stream time at which
    // the branches started (-1 while one has not). EndRamp ends the ramps (also one not yet
    // started) and leaves the branches at level.
    bool LouderThan(const std::vector<int>& branches, int level) const; // some branch is louder
    void StartRamp(const std::vector<int>& branches, std::int64_t stepNs, const std::vector<int>& levels);
    std::int64_t RampStartedNs(const std::vector<int>& branches) const;
    void EndRamp(const std::vector<int>& branches, int level);

    void Run();
    void Pause();
    bool SeekNs(std::int64_t ns);
    bool PositionNs(std::int64_t& ns) const;
    // Our own readers' length where they know it better (ReaderLength.h), else the length
    // GStreamer reports, else its estimate from the stream's size.
    bool DurationNs(std::int64_t& ns) const;

    // To the NULL state (every streaming thread has ended when it returns), then the tap is
    // removed. The pipeline cannot be used afterwards.
    void Shutdown();

private:
    struct TBranch;

    TSlotPipeline() = default;
    static void OnPadAdded(GstElement* decoder, GstPad* pad, gpointer self);
    static void OnUnknownType(GstElement* decoder, GstPad* pad, GstCaps* caps, gpointer self);
    static int OnAutoplugSelect(GstElement* bin, GstPad* pad, GstCaps* caps, GstElementFactory* factory,
                                gpointer self);
    static GstPadProbeReturn OnBranchFlow(GstPad* pad, GstPadProbeInfo* info, gpointer branch);
    void LinkAudio(GstPad* pad);
    void LinkVideo(GstPad* pad);
    void LinkDiscard(GstPad* pad);
    bool EnsureMixer();
    bool EstimatedDurationNs(std::int64_t& ns) const;
    bool ReaderDurationNs(std::int64_t& ns) const;

    std::string uri_;
    std::string localFile_; // empty unless the uri names a local file
    bool decodeVideo_ = true;
    TGstRef<GstElement> pipeline_;
    GstElement* decoder_ = nullptr;
    TGstRef<GstElement> audioSink_;  // until the pipeline takes it
    TGstRef<GstElement> videoSink_;  // likewise
    GstElement* videoOut_ = nullptr; // the video sink once it is in the pipeline
    GstElement* mixer_ = nullptr;
    GstElement* crop_ = nullptr;
    GstElement* sizeFilter_ = nullptr;
    GstElement* box_ = nullptr;
    TGstRef<GstPad> videoPad_; // sink pad of the video branch's queue (its caps: the video size)

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<TBranch>> branches_;
    bool videoLinked_ = false;
    int unknownStreams_ = 0;
    bool shutDown_ = false;

    std::shared_ptr<const TPCMCallBack> tapCallback_;
    std::unique_ptr<TPcmTap> tap_;

    // The readers' length, read again only when the file's size changes.
    mutable std::int64_t readerSize_ = -1;
    mutable bool readerKnown_ = false;
    mutable std::int64_t readerNs_ = 0;
};

// "file:///..." for a path (made absolute); a text that already has a scheme is kept.
std::string FileUri(const std::string& fileName);

} // namespace qv
