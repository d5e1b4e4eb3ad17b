// The two trees of the information pages, as data: the file page (what the information record
// of the current file holds) and the system page (what GStreamer offers for playback). Each node
// is a text ("<label>: <value>", labels in the interface language of the settings given) and the number of
// its image in the window's image list; the pane turns them into tree items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/SettingsContext.h"
#include "engine/GstSystemInfo.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

// Image numbers of the tree's nodes.
enum TInfoImage : int {
    iiAudioDecoders = 0,
    iiVideo = 1,
    iiNoInfo = 3,
    iiFile = 4,
    iiLocation = 5,
    iiSize = 6,
    iiStreams = 7,
    iiAudio = 8,
    iiLength = 9,
    iiMidi = 10,
    iiTag = 11,
    iiVersion = 14,
    iiAudioDecoder = 15,
    iiVideoDecoder = 16,
};

struct TInfoNode {
    std::string Text;
    int Image = 0;
    std::vector<TInfoNode> Children;
};

// The file page. record: the current file's information, ready: it arrived for that file.
// fileName: the file's full name (the record keeps 255 bytes of it); fileSize: its size when it
// could be read (the record keeps only the low 32 bits), else the record's own. At most the four
// stream slots of the record are shown, whatever its stream count says.
std::vector<TInfoNode> FileInfoNodes(const TSettingsContext& settings, const TMediaInfoRec& record,
                                     bool ready, const std::string& fileName, std::int64_t fileSize = -1);

// The system page: GStreamer's version (or that it is missing) and its audio and video decoders.
std::vector<TInfoNode> SystemInfoNodes(const TSettingsContext& settings, const TGstSystemInfo& info);

} // namespace qv
