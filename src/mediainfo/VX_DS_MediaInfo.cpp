/*
 * Keeps a process-wide factory for the platform media detector and turns what the detector reports
 * into the record's stream slots. ReadDirectShowInfo builds a fresh detector, opens the file and
 * walks its streams up to the slot count. For each stream it asks for the media description and
 * the length, then FillStreamFromMediaType sets the slot's type text, kind, and picture or audio
 * figures. The factory is guarded by a mutex and copied out under it.
 */
#include "mediainfo/VX_DS_MediaInfo.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sys/stat.h>

#include "core/MediaKinds.h"

namespace qv {
namespace {

std::mutex gFactoryLock;
// An empty factory means no detector can be made, and ReadDirectShowInfo then falls straight to
// its MIDI case.
MediaDetectorFactory gFactory;

} // namespace

void SetMediaDetectorFactory(MediaDetectorFactory factory) {
    std::lock_guard<std::mutex> lock(gFactoryLock);
    gFactory = std::move(factory);
}

std::unique_ptr<IMediaDetector> CreateMediaDetector() {
    MediaDetectorFactory factory;
    {
        std::lock_guard<std::mutex> lock(gFactoryLock);
        // The factory is copied under the lock and called outside it, so a slow factory does not
        // hold up SetMediaDetectorFactory. A factory that calls SetMediaDetectorFactory itself
        // also cannot deadlock on the non-recursive mutex.
        factory = gFactory;
    }
    return factory ? factory() : nullptr;
}

const char* MajorTypeText(TMajorType type) {
    switch (type) {
    case TMajorType::AnalogAudio:
        return "AnalogAudio";
    case TMajorType::AnalogVideo:
        return "Analogvideo";
    case TMajorType::Audio:
        return "Audio";
    case TMajorType::AUXLine21Data:
        return "AUXLine21Data";
    case TMajorType::File:
        return "File";
    case TMajorType::Interleaved:
        return "Interleaved";
    case TMajorType::LMRT:
        return "LMRT";
    case TMajorType::Midi:
        return "Midi";
    case TMajorType::MPEG2_PES:
        return "MPEG2_PES";
    case TMajorType::ScriptCommand:
        return "ScriptCommand";
    case TMajorType::Stream:
        return "Stream";
    case TMajorType::Text:
        return "Text";
    case TMajorType::Timecode:
        return "Timecode";
    case TMajorType::URL_STREAM:
        return "URL_STREAM";
    case TMajorType::Video:
        return "Video";
    case TMajorType::Unknown:
        break;
    }
    return "Unknown";
}

void FillStreamFromMediaType(TMediaInfoRec& record, const TMediaDescription& mt, int slot) {
    // An out-of-range slot leaves the record untouched.
    if (slot < 0 || slot >= static_cast<int>(kMaxStreams)) return;
    TStreamInfo& s = record.Streams[static_cast<std::size_t>(slot)];
    SetSlotText(s.TypeText, MajorTypeText(mt.MajorType), kTypeTextCapacity);
    s.Kind = skUnknown;
    auto picture = [&] {
        // Example: an AvgTimePerFrame of 400000 gives 10000000 / 400000 = 25 frames per second;
        // zero or a negative value gives 0 instead of a division.
        s.FrameRate = mt.AvgTimePerFrame > 0 ? 10000000.0 / double(mt.AvgTimePerFrame) : 0;
        s.Width = mt.Width;
        s.Height = mt.Height;
        s.BitCount = mt.BitCount;
        s.Compression = static_cast<std::int32_t>(mt.Compression);
    };
    switch (mt.FormatType) {
    case TFormatType::VideoInfo:
        // Without a format block, none of the figures are read and the kind stays skUnknown; the
        // same holds for the cases below.
        if (!mt.HasFormatBlock) break;
        picture();
        // A picture format in a file the kind table calls audio or picture keeps that kind.
        s.Kind = static_cast<std::uint8_t>(StreamKindByExt(record.FileName, true));
        break;
    case TFormatType::VideoInfo2:
    case TFormatType::MPEGVideo:
    case TFormatType::MPEG2Video:
        if (!mt.HasFormatBlock) break;
        picture();
        s.Kind = skVideo;
        break;
    case TFormatType::WaveFormatEx:
        if (!mt.HasFormatBlock) break;
        s.Kind = skAudio;
        // Bytes per second become kbit/s, rounded to nearest with halves to even: 16000 gives 128,
        // and 176400 gives 1411.2, which rounds to 1411.
        s.BitRate = static_cast<std::int32_t>(std::nearbyint(double(mt.AvgBytesPerSec) * 8 / 1000));
        s.Compression = mt.FormatTag;
        s.SampleRate = mt.SamplesPerSec;
        s.Channels = mt.Channels;
        break;
    case TFormatType::DvInfo:
        // These formats keep the unknown kind, and only the type text changes from the major
        // type's name to the format's name.
        s.TypeText = "DvInfo";
        break;
    case TFormatType::MPEGStreams:
        s.TypeText = "MPEGStreams";
        break;
    case TFormatType::DolbyAC3:
        s.TypeText = "DolbyAC3";
        break;
    case TFormatType::MPEG2Audio:
        s.TypeText = "MPEG2Audio";
        break;
    case TFormatType::DVD_LPCMAudio:
        s.TypeText = "DVD_LPCMAudio";
        break;
    case TFormatType::None:
    case TFormatType::Other:
        s.TypeText = "Unknown";
        break;
    }
}

bool ReadDirectShowInfo(TMediaInfoRec& record, const std::string& fileName) {
    // A record that already names this file is not refilled and gives false. CollectMediaInfo
    // clears FileName before calling so that this test passes.
    if (fileName == record.FileName) return false;
    struct stat st;
    const std::int64_t size = ::stat(fileName.c_str(), &st) == 0 ? st.st_size : 0;
    // FileSize is stored even when nothing else is found. A failed stat or an empty file ends the
    // call here with false.
    record.FileSize = static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
    if (size == 0) return false;

    bool result = false, filled = false, failed = false;
    if (std::unique_ptr<IMediaDetector> det = CreateMediaDetector()) {
        try {
            int count = 0;
            if (det->Open(fileName)) {
                SetSlotText(record.FileName, fileName, kFileNameCapacity);
                // A count above kMaxStreams is cut to it and a negative count becomes 0; when
                // StreamCount fails, record.StreamCount keeps its earlier value.
                if (det->StreamCount(count)) record.StreamCount = std::clamp(count, 0, int(kMaxStreams));
                // The record has four stream slots; further streams are not described.
                for (int b = 0; b < record.StreamCount; ++b) {
                    TMediaDescription mt;
                    // One stream that cannot be selected or described stops the walk and makes the
                    // result false, even if earlier slots were filled.
                    if (!det->SelectStream(b) || !det->StreamMediaType(mt)) {
                        failed = true;
                        break;
                    }
                    double seconds = 0;
                    // The duration is set here because FillStreamFromMediaType leaves it alone; a
                    // failed length query gives 0.
                    record.Streams[static_cast<std::size_t>(b)].Duration =
                        det->StreamLength(seconds) ? seconds : 0;
                    FillStreamFromMediaType(record, mt, b);
                    result = filled = true;
                }
            }
        } catch (...) {
            // Any exception from the detector counts as a failure. The MIDI case below still runs,
            // but the call returns false.
            failed = true;
        }
    }
    // MIDI files often have no stream the detector can describe; they still play.
    if (!filled && StreamKindByExt(fileName, true) == skMidi) {
        record.StreamCount = 1;
        record.Streams[0].Kind = skMidi;
        record.Streams[0].Duration = 0;
        result = true;
    }
    // A failure outweighs both filled slots and the MIDI fallback.
    return failed ? false : result;
}

} // namespace qv
