#include "mediainfo/VX_MediaInfo.h"

#include "platform/FileSys.h"

namespace qv {

bool CollectMediaInfo(TMediaInfoRec& record, const std::string& fileName, bool /*fast*/) {
    if (record.FileName == fileName) return true;
    ClearMediaInfoRec(record);
    // The format readers and the media detector are dispatched from here.
    return false;
}

void GetDisplayParts(const TMediaInfoRec& record, std::string& artist, std::string& title) {
    artist.clear();
    title.clear();
    if (!record.Artist.empty()) {
        artist = record.Artist;
    } else {
        std::string_view dir = DirPart(record.FileName);
        if (!dir.empty()) dir.remove_suffix(1);
        artist = std::string(NamePart(dir));
    }
    if (!record.Title.empty()) {
        title = record.Title;
    } else {
        std::string_view name = NamePart(record.FileName);
        title = std::string(name.substr(0, name.find('.')));
    }
}

} // namespace qv
