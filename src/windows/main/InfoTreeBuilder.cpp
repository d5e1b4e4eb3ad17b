/*
 * Builds the trees of the file information page and the system information page as TInfoNode
 * values. Each label is the language text of a number from settings, and a leaf reads as the label
 * followed by its value. Without ready information, the file tree is a single no-information node.
 * Otherwise it holds the file node (location, size and, with streams, the length), a TAG node when
 * any tag is set, and a streams node with one child for each known stream kind. The system tree
 * holds the GStreamer version line followed by the audio and video decoder groups.
 */
#include "windows/main/InfoTreeBuilder.h"

#include <algorithm>
#include <cmath>

#include "core/MediaKinds.h"
#include "mediainfo/FourCC.h"
#include "mediainfo/MediaInfoString.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"
#include "playlist/PlaylistFiles.h"

namespace qv {
namespace {

std::string Label(const TSettingsContext& settings, int id) {
    return settings.LangText(id);
}

// For example, the label text L and the value 1920x1080 give the line "L: 1920x1080", with no
// children.
TInfoNode Node(const TSettingsContext& settings, int labelId, const std::string& value, int image) {
    return TInfoNode{Label(settings, labelId) + ": " + value, image, {}};
}

// For an MP3 file, the channel-mode line is taken from BitCount, the codec gets the record's
// TypeText as a child, and the rate gets a CBR/VBR mark; other files show the channel count. Only
// a WAV file gets the bit-count line.
TInfoNode AudioNode(const TSettingsContext& settings, const TStreamInfo& s, bool mp3, bool wav) {
    TInfoNode type = Node(settings, 4016, Label(settings, 4011), iiAudio);
    if (mp3) {
        const std::string mode = ChannelModeName(s.BitCount);
        // A mode number the reader does not know repeats the type line's value.
        type.Children.push_back(Node(settings, 4022, mode.empty() ? Label(settings, 4011) : mode, iiAudio));
    } else {
        type.Children.push_back(Node(settings, 4021, std::to_string(s.Channels), iiAudio));
    }
    TInfoNode codec = Node(settings, 4017, WaveFormatName(s.Compression), iiAudio);
    if (mp3) codec.Children.push_back(TInfoNode{s.TypeText, iiAudio, {}});
    type.Children.push_back(std::move(codec));
    // The record keeps the sample rate in Hz; the label has always said kHz.
    type.Children.push_back(Node(settings, 4018, std::to_string(s.SampleRate) + " kHz", iiAudio));
    std::string rate = std::to_string(s.BitRate) + " kBps";
    if (mp3) {
        // VBitRate is rounded first: 0.4 becomes 0 and adds "(CBR)", 1 adds "(VBR)", and any other
        // value adds nothing.
        const double vbr = std::nearbyint(s.VBitRate);
        if (vbr == 0)
            rate += " (CBR)";
        else if (vbr == 1)
            rate += " (VBR)";
    }
    type.Children.push_back(Node(settings, 4019, rate, iiAudio));
    if (wav) type.Children.push_back(Node(settings, 4020, std::to_string(s.BitCount), iiAudio));
    return type;
}

TInfoNode VideoNode(const TSettingsContext& settings, const TStreamInfo& s) {
    TInfoNode type = Node(settings, 4016, Label(settings, 4012), iiVideo);
    // Compression is read as a four-character code; its name is the codec line, and the code's
    // text is that line's child.
    const auto code = static_cast<std::uint32_t>(s.Compression);
    TInfoNode codec = Node(settings, 4017, FourCCName(code), iiVideo);
    codec.Children.push_back(TInfoNode{FourCCText(code), iiVideo, {}});
    type.Children.push_back(std::move(codec));
    type.Children.push_back(
        Node(settings, 4023, std::to_string(s.Width) + "x" + std::to_string(s.Height), iiVideo));
    type.Children.push_back(Node(settings, 4024, NumberText(s.VBitRate), iiVideo));
    type.Children.push_back(Node(settings, 4025, std::to_string(s.KeyFrames), iiVideo));
    type.Children.push_back(Node(settings, 4026, NumberText(s.FrameRate), iiVideo));
    return type;
}

} // namespace

std::vector<TInfoNode> FileInfoNodes(const TSettingsContext& settings, const TMediaInfoRec& record,
                                     bool ready, const std::string& fileName, std::int64_t fileSize) {
    std::vector<TInfoNode> roots;
    if (!ready) {
        roots.push_back(TInfoNode{Label(settings, 3503), iiNoInfo, {}});
        return roots;
    }
    // The name passed in takes precedence over the name held in the record.
    const std::string& name = fileName.empty() ? record.FileName : fileName;
    TInfoNode file{std::string(NamePart(name)), iiFile, {}};
    file.Children.push_back(Node(settings, 4015, std::string(DirPart(name)), iiLocation));
    // A negative fileSize falls back to the record's FileSize, read as an unsigned 32-bit value.
    const std::int64_t size = fileSize >= 0 ? fileSize : static_cast<std::uint32_t>(record.FileSize);
    file.Children.push_back(Node(settings, 4014, std::to_string(size) + " " + Label(settings, 4027), iiSize));
    // With no streams, the tree has no length, tag or streams nodes.
    if (record.StreamCount < 1) {
        roots.push_back(std::move(file));
        return roots;
    }
    // The first stream's duration is in seconds and is rounded to milliseconds; for example, 2.5
    // becomes 2500.
    const auto durationMs = static_cast<std::int64_t>(std::nearbyint(record.Streams[0].Duration * 1000.0));
    file.Children.push_back(
        Node(settings, 4002, FormatTimeText(durationMs, durationMs, false, true), iiLength));
    roots.push_back(std::move(file));

    TInfoNode tag{"TAG", iiTag, {}};
    // Tags appear in this order, and empty ones are skipped.
    const std::pair<int, const std::string*> tags[] = {
        {4030, &record.Title},       {4031, &record.Artist},   {4032, &record.Copyright},
        {4033, &record.Comment},     {4037, &record.Language}, {4038, &record.Software},
        {4036, &record.Source},      {4035, &record.Genre},    {4034, &record.Product},
        {4039, &record.DisplayName},
    };
    for (const auto& [id, text] : tags)
        if (!text->empty()) tag.Children.push_back(Node(settings, id, *text, iiTag));
    if (!tag.Children.empty()) roots.push_back(std::move(tag));

    TInfoNode streams =
        Node(settings, record.StreamCount < 2 ? 4000 : 4001, std::to_string(record.StreamCount), iiStreams);
    // The extension is compared in upper case, so ".mp3" and ".Mp3" both count as MP3.
    const std::string ext = AsciiUpper(DotExt(name));
    const bool mp3 = ext == ".MP3", wav = ext == ".WAV";
    // A StreamCount above kMaxStreams is capped, so the loop stays within the record's array.
    const int shown = std::min<int>(record.StreamCount, static_cast<int>(kMaxStreams));
    for (int i = 0; i < shown; ++i) {
        const TStreamInfo& s = record.Streams[static_cast<std::size_t>(i)];
        switch (s.Kind) {
        case skAudio:
            streams.Children.push_back(AudioNode(settings, s, mp3, wav));
            break;
        case skVideo:
            streams.Children.push_back(VideoNode(settings, s));
            break;
        case skMidi:
            streams.Children.push_back(Node(settings, 4016, Label(settings, 4013), iiMidi));
            break;
        // Streams of other kinds add no child, but they are still counted in the streams line.
        default:
            break;
        }
    }
    roots.push_back(std::move(streams));
    return roots;
}

std::vector<TInfoNode> SystemInfoNodes(const TSettingsContext& settings, const TGstSystemInfo& info) {
    std::vector<TInfoNode> roots;
    // The media framework is GStreamer here; its version stands where the platform's was.
    if (info.Available)
        roots.push_back(Node(settings, 4201, "GStreamer " + info.Version, iiVersion));
    else
        roots.push_back(TInfoNode{Label(settings, 4200), iiVersion, {}});
    // Appends a group to roots: its label uses withoutText when the name list is empty and
    // withText otherwise, and each decoder name becomes a child.
    const auto decoders = [&](const std::vector<std::string>& names, int withText, int withoutText, int image,
                              int childImage) {
        TInfoNode node{Label(settings, names.empty() ? withoutText : withText), image, {}};
        for (const std::string& n : names)
            node.Children.push_back(TInfoNode{n, childImage, {}});
        roots.push_back(std::move(node));
    };
    decoders(info.AudioDecoders, 4203, 4202, iiAudioDecoders, iiAudioDecoder);
    decoders(info.VideoDecoders, 4205, 4204, iiVideo, iiVideoDecoder);
    return roots;
}

} // namespace qv
