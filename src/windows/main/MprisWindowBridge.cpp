/*
 * Adapts the main window's parts to the MprisBridge interface. Commands pass through the
 * dispatcher, and state is read from the playback control, the player state, the playlist and the
 * settings. Playback signals are forwarded as changed or seeked. A track's identity is a serial
 * that rises with each fileOpened signal, or whenever Track sees a different current file. Tags
 * are read once per serial and cached in mutable members, so Track stays const while it fills that
 * cache.
 */
#include "windows/main/MprisWindowBridge.h"

#include <cmath>
#include <exception>

#include "mediainfo/VX_MediaInfo.h"
#include "platform/FileSys.h"

namespace qv {

MprisWindowBridge::MprisWindowBridge(CommandDispatcher& dispatcher, PlaybackControl& playback,
                                     TPlayerState& state, TVXList& list, const TSettingsContext& settings,
                                     QObject* parent)
    : MprisBridge(parent), dispatcher_(dispatcher), playback_(playback), state_(state), list_(list),
      settings_(settings) {
    connect(&playback_, &PlaybackControl::shownStateChanged, this, [this](int code) {
        // The last shown-state code is kept because IsPlaying alone cannot tell a paused file from
        // a stopped one in Status.
        shownCode_ = code;
        emit changed();
    });
    connect(&playback_, &PlaybackControl::fileOpened, this, [this] {
        // The serial rises even when the same file opens again, so a reopened file gets a new
        // track id.
        ++serial_;
        serialFile_ = state_.CurrentFile;
        emit changed();
    });
    connect(&playback_, &PlaybackControl::buttonsChanged, this, &MprisBridge::changed);
    connect(&playback_, &PlaybackControl::volumeChanged, this, &MprisBridge::changed);
    connect(&playback_, &PlaybackControl::timeChanged, this, &MprisBridge::changed);
    connect(&playback_, &PlaybackControl::seeked, this, &MprisBridge::seeked);
}

bool MprisWindowBridge::ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName) {
    return dispatcher_.ExecCommand(code, param, fileName);
}

TMprisStatus MprisWindowBridge::Status() const {
    // With no open file the status is Stopped. An open file that is not playing counts as Paused
    // only when the shown state is scPaused.
    if (!playback_.IsOpened()) return TMprisStatus::Stopped;
    if (playback_.IsPlaying()) return TMprisStatus::Playing;
    return shownCode_ == scPaused ? TMprisStatus::Paused : TMprisStatus::Stopped;
}

TMprisTrack MprisWindowBridge::Track() const {
    if (!playback_.IsOpened() || state_.CurrentFile.empty()) return {};
    // Catches a file opened without a fileOpened signal, so a changed name always gets a new
    // serial.
    if (state_.CurrentFile != serialFile_) {
        ++serial_;
        serialFile_ = state_.CurrentFile;
    }
    // Tags are read once per serial; later calls reuse tags_.
    if (tagSerial_ != serial_) ReadTags(serialFile_);
    TMprisTrack track = tags_;
    track.Serial = serial_;
    if (const IEngine* engine = playback_.Engine()) {
        const std::int64_t ms = engine->Duration(state_.Slot);
        // The engine's length replaces the tags' length only when it is positive; otherwise the
        // tag value, if there is one, stays.
        if (ms > 0) track.LengthMs = ms;
    }
    return track;
}

void MprisWindowBridge::ReadTags(const std::string& name) const {
    tagSerial_ = serial_;
    tags_ = TMprisTrack{};
    tags_.FileName = name;
    TMediaInfoRec record;
    // Only a file whose upper-case extension has a reader is read. Any other file keeps an empty
    // record and falls back to the playlist title or its name.
    if (const MediaInfoReader reader = ReaderForExtension("." + UpperExt(name))) {
        try {
            if (!reader(name, record, true)) ClearMediaInfoRec(record);
        } catch (const std::exception&) {
            // A file that cannot be read has no tags; it still plays.
            ClearMediaInfoRec(record);
        }
    }
    tags_.Title = record.Title;
    tags_.Artist = record.Artist;
    tags_.Album = record.Product;
    // A duration that is not finite, not positive, or 1e9 seconds or more is ignored; 215.4 s, for
    // example, becomes 215400 ms.
    const double seconds = record.Streams[0].Duration;
    if (std::isfinite(seconds) && seconds > 0 && seconds < 1e9) tags_.LengthMs = std::llround(seconds * 1000);
    if (tags_.Title.empty()) {
        const int entry = list_.IndexOfPath(name);
        // The playlist entry's title is used when the file is in the list; otherwise the name part
        // of the path is used.
        tags_.Title = entry >= 0 ? list_.TitleAt(entry) : std::string(NamePart(name));
    }
}

std::int64_t MprisWindowBridge::PositionMs() const {
    return playback_.Position();
}

bool MprisWindowBridge::SeekTo(std::int64_t ms) {
    // Refused while the window is closing or nothing is open. The return value tells whether the
    // seek was issued.
    if (state_.Closing || !playback_.IsOpened()) return false;
    playback_.SeekToTime(ms);
    return true;
}

int MprisWindowBridge::Volume() const {
    return settings_.Values.Volume;
}

int MprisWindowBridge::EntryCount() const {
    return list_.Count();
}

void MprisWindowBridge::Raise() {
    if (state_.Closing) return;
    if (IPlayerWindow* window = dispatcher_.Concerns().Window) window->ForceFocus();
}

bool MprisWindowBridge::CanSetFullScreen() const {
    // Every condition must hold: not closing, a layout present, and an open file of video kind
    // with a picture.
    return !state_.Closing && dispatcher_.Concerns().Layout && playback_.IsOpened() && state_.MediaKind == mkVideo &&
           state_.VideoPresent;
}

bool MprisWindowBridge::IsFullScreen() const {
    const ILayout* layout = dispatcher_.Concerns().Layout;
    return layout && layout->IsFullScreen();
}

} // namespace qv
