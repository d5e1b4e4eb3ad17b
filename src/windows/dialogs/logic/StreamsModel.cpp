/*
 * Edits the playing file's audio streams in place in the window's own records: each setter writes
 * the selected record, copies it to shown_ and asks the window to apply the volumes again. Store
 * writes shown_ to the file's section only while RestoreAParam is on. section_ is a copy of the
 * key's value taken at construction, while liveKey_ keeps referring to the window's string, so
 * FileGone sees a file change and every record access is refused from then on.
 */
#include "windows/dialogs/logic/StreamsModel.h"

#include <algorithm>

#include "windows/main/StreamStates.h"

namespace qv {

namespace {
constexpr int kStreamNameText = 1005;
constexpr int kStreamVolumeText = 1009;
} // namespace

// The stream count is clamped to the number of records so that Record never indexes past the
// vector; for example, a count of 5 with 3 records gives 3, and a negative count gives 0.
TStreamsModel::TStreamsModel(TSettingsContext& settings, std::vector<TStreamState>& streams, int count,
                             const std::string& liveKey, TApplyVolume applyVolume)
    : settings_(settings), streams_(streams), count_(std::clamp(count, 0, static_cast<int>(streams.size()))),
      liveKey_(liveKey), section_(liveKey), applyVolume_(std::move(applyVolume)) {
    // With no streams, shown_ keeps its default values.
    if (count_ > 0) shown_ = Record();
}

std::vector<std::string> TStreamsModel::StreamNames() const {
    std::vector<std::string> names;
    const std::string text = settings_.LangText(kStreamNameText);
    for (int n = 1; n <= count_; ++n)
        names.push_back(text + " " + std::to_string(n));
    return names;
}

bool TStreamsModel::FileGone() const {
    // The index check covers a window that holds fewer records than before.
    return liveKey_ != section_ || selected_ >= static_cast<int>(streams_.size());
}

void TStreamsModel::Select(int index) {
    if (index < 0 || index >= count_ || FileGone()) return;
    selected_ = index;
    shown_ = Record();
}

// The interface text is not a format: a translation with "%" in it is shown as it is.
std::string TStreamsModel::VolumeText() const {
    return settings_.LangText(kStreamVolumeText) + " " + std::to_string(shown_.Volume) + " %";
}

void TStreamsModel::SetMuted(bool on) {
    if (count_ <= 0 || FileGone()) return;
    Record().Muted = on;
    shown_ = Record();
    if (applyVolume_) applyVolume_();
    Store();
}

void TStreamsModel::SetVolume(int volume) {
    if (count_ <= 0 || FileGone()) return;
    // A value of 130 is stored as 100 and -5 as 0; it is not written here, because Store writes it
    // when the slider is let go.
    Record().Volume = std::clamp(volume, 0, 100);
    shown_ = Record();
    if (applyVolume_) applyVolume_();
}

void TStreamsModel::Store() {
    if (count_ <= 0) return;
    // Once the file is gone, the last shown values are kept and written under the dialog's own
    // section, never the new file's; streams are numbered from 1 there, hence selected_ + 1.
    if (!FileGone()) shown_ = Record();
    if (settings_.Values.RestoreAParam) WriteStreamState(settings_, section_, selected_ + 1, shown_);
}

bool TStreamsModel::KeepSettings() const {
    return settings_.Values.RestoreAParam;
}

void TStreamsModel::SetKeepSettings(bool on) {
    settings_.Values.RestoreAParam = on;
    settings_.WriteBool(keys::RESTOREAPARAM, on);
}

} // namespace qv
