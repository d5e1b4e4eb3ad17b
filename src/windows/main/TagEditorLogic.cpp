#include "windows/main/TagEditorLogic.h"

#include "platform/DriveKind.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"
#include "playlist/PlaylistFiles.h"

namespace qv {

TTagKind TagKindOf(std::string_view fileName) {
    const std::string ext = AsciiUpper(DotExt(fileName));
    if (ext == ".AVI" || ext == ".DIVX") return tkAvi;
    if (ext == ".MP3") return tkMp3;
    if (ext == ".OGG") return tkOgg;
    if (ext == ".WMA") return tkWma;
    return tkNone;
}

void TagEditorLogic::FileChanged(const std::string& fileName) {
    fileName_ = fileName;
    kind_ = TagKindOf(fileName);
    editable_ = false;
}

bool TagEditorLogic::CanTag() const {
    return Taggable() && FileExists(fileName_);
}

bool TagEditorLogic::EditorShown() const {
    return state_.ToolMode == tmTagEditor && kind_ == tkAvi;
}

bool TagEditorLogic::ReadOnlyMedium(const std::string& fileName) const {
    if (OnReadOnlyMedium) return OnReadOnlyMedium(fileName);
    return DriveKindOf(fileName) == DriveKind::Optical || OnReadOnlyFileSystem(fileName);
}

std::optional<TTagLoad> TagEditorLogic::Load() {
    editable_ = false;
    if (kind_ != tkAvi || !FileExists(fileName_)) return std::nullopt;
    TTagLoad load;
    TINFO_tags tags;
    load.Code = ReadAviInfoTags(fileName_, tags);
    if (load.Code != itOk) return load;
    load.Values = tags.items;
    editable_ = load.Editable = !ReadOnlyMedium(fileName_);
    return load;
}

std::optional<int> TagEditorLogic::Save(const TTagValues& values) {
    // Only what was loaded as editable is written: a read-only medium or a file whose tags
    // could not be read is never touched.
    if (!editable_ || kind_ != tkAvi || !FileExists(fileName_)) return std::nullopt;
    TINFO_tags tags;
    tags.items = values;
    // The file must not be open while it is rewritten.
    const std::optional<TResumePoint> resume = playback_ ? playback_->ReleaseFile(fileName_) : std::nullopt;
    int code = itWriteError;
    try {
        code = WriteAviInfoTags(fileName_, tags);
    } catch (const std::exception&) {
        code = itWriteError;
    }
    if (code == itOk && OnRewritten) OnRewritten(fileName_);
    // Whatever happened to the write, the file plays on (or stays paused) where it was.
    if (resume) playback_->ResumeFile(fileName_, *resume);
    if (code != itOk) {
        editable_ = false;
        return code;
    }
    for (int i = 0; i < kInfoTagCount; ++i)
        if (InfoTagFields()[static_cast<std::size_t>(i)].history)
            history_.Remember(i, values[static_cast<std::size_t>(i)]);
    return code;
}

} // namespace qv
