// The tag editor of the tools pane: which file it is about, whether that file's INFO tags can be
// edited, reading them, and writing them back while the file may be playing. QtCore only; the
// pane (TagPane) shows the forty fields and the warnings.
//
// The editor is about the shown file: after a failed open it stays on the file shown before, and
// its kind comes from that same name. A write never happens while the file is open in the
// engine: the shown slot is closed first when it holds the file (and only then), and afterwards
// the file is opened again in that slot at the position it had, playing only when it played
// (a paused or stopped file stays as it was). The history of the drop-down fields takes the
// values only when the write succeeded.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "mediainfo/AVITag.h"
#include "windows/main/PlayerState.h"
#include "windows/main/TagHistory.h"

namespace qv {

// Kinds of files the tag page knows; only AVI tags are edited.
enum TTagKind : std::uint8_t { tkNone = 0, tkAvi = 1, tkMp3 = 2, tkOgg = 3, tkWma = 4 };
// By the extension (".AVI" and ".DIVX" are AVI), any letter case.
TTagKind TagKindOf(std::string_view fileName);

// How a closed file stood, to bring it back.
struct TResumePoint {
    int Slot = 0;
    std::int64_t PositionMs = 0;
    bool Playing = false;
};

// What a tag write needs of the playback.
class ITagPlayback {
public:
    virtual ~ITagPlayback() = default;
    // When the shown slot holds fileName: closes it and says how it stood; nullopt otherwise.
    virtual std::optional<TResumePoint> ReleaseFile(const std::string& fileName) = 0;
    // Opens fileName again in the slot, at the position, running only when it ran.
    virtual bool ResumeFile(const std::string& fileName, const TResumePoint& at) = 0;
};

using TTagValues = std::array<std::string, kInfoTagCount>;

struct TTagLoad {
    int Code = itOk; // the reader's result; on an error Values are empty
    TTagValues Values;
    bool Editable = false; // the fields may be changed and saved
};

class TagEditorLogic {
public:
    explicit TagEditorLogic(const TPlayerState& state) : state_(state) {}

    void SetPlayback(ITagPlayback* playback) { playback_ = playback; }

    // TagFileChanged: the editor is now about this file (empty: none); nothing is editable
    // until it is loaded.
    void FileChanged(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }
    TTagKind Kind() const { return kind_; }
    bool Taggable() const { return kind_ != tkNone; }
    bool Editable() const { return editable_; }
    // The tag command may run: a kind the page knows and a file of that name.
    bool CanTag() const;
    // The editor's fields are shown: the tag page and an AVI file.
    bool EditorShown() const;

    // Reads the file's tags (nullopt when the editor is not about an AVI file that exists).
    // The fields are editable when the read succeeded and the file is not on an optical disc
    // or a file system mounted read-only.
    std::optional<TTagLoad> Load();
    // Writes the values (nullopt when there is nothing to write to): the result code of the
    // write. On an error the fields stay disabled for this file.
    std::optional<int> Save(const TTagValues& values);

    TagHistory& History() { return history_; }

    // Whether a file lies on a medium that cannot be written (default: an optical drive or a
    // read-only mount).
    std::function<bool(const std::string& fileName)> OnReadOnlyMedium;
    // Called after a write that succeeded: what was known of the file is out of date.
    std::function<void(const std::string& fileName)> OnRewritten;

private:
    bool ReadOnlyMedium(const std::string& fileName) const;

    const TPlayerState& state_;
    ITagPlayback* playback_ = nullptr;
    TagHistory history_;
    std::string fileName_;
    TTagKind kind_ = tkNone;
    bool editable_ = false;
};

} // namespace qv
