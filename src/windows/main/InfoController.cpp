/*
 * Collects the current file's media information and routes the answer to the status line, the
 * title line, the file page's tree, the clipboard, the tray balloon and the content plug-in.
 * GatherInfo decides whether to ask, Request runs the collector into record_ and remembers the
 * file it asked about, and InfoArrived acts on the answer according to the reason.
 * state_.InfoReady is the shared flag: FileOpened and Invalidate clear it, InfoArrived sets it
 * from the result, and CopyInfo and TrayInfoBalloon force a request while it is clear. Pending
 * events run before each request, so Closing and CurrentFile are checked again afterwards.
 */
#include "windows/main/InfoController.h"

#include <filesystem>
#include <system_error>

#include "mediainfo/MediaInfoString.h"
#include "mediainfo/VX_MediaInfo.h"
#include "platform/DriveKind.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

constexpr const char* kBalloonTitle = "Quorvista";

} // namespace

// An exception from the collector counts as a failed request. recordFile_ is updated whether or
// not the request succeeded, and FillInfoTree reads the file's size from it.
bool InfoController::Request(const std::string& fileName, std::uint16_t reason, bool fast) {
    bool ok = false;
    try {
        if (Collect) {
            ok = Collect(record_, fileName, fast);
        } else {
            // The answer arrives through the callback, whose second argument is ignored here.
            RequestMediaInfo(fileName, record_, reason, fast,
                             [&ok](bool result, std::uint16_t) { ok = result; });
        }
    } catch (const std::exception&) {
        // A file the reader cannot open (WAV, AC3) is a failed request like any other.
        ok = false;
    }
    recordFile_ = fileName;
    return ok;
}

TTextOf InfoController::TextOf() const {
    // The returned function holds a reference to settings_, so it must not outlive this
    // controller.
    return [&settings = settings_](int id) { return settings.LangText(id); };
}

// For example, with ioOnStart set and InfoReady false, a call that is not forced collects the
// information; once InfoReady is true, the same call only shows the title and offers the balloon.
void InfoController::GatherInfo(bool force, std::uint16_t reason) {
    if (state_.Closing) return;
    const bool collect = ((state_.InfoOptions & ioOnStart) && !state_.InfoReady) || force;
    if (!collect) {
        const std::string& file = state_.CurrentFile;
        const int index = list_.IndexOfPath(file);
        // The playlist entry's title is used when the file is in the list; otherwise the name part
        // of its path is used.
        view_.ShowTitle(index >= 0 ? list_.TitleAt(index) : std::string(NamePart(file)));
        TrayInfoBalloon();
        return;
    }
    // Nothing plays: there is nothing to ask about (the record's cache would answer for "").
    if (state_.CurrentFile.empty()) return;
    view_.ShowStatus(settings_.LangText(3500));
    // The events may close the window or open another file, which is why both are checked again
    // and the file name is read only afterwards.
    view_.LetEventsRun();
    if (state_.Closing || state_.CurrentFile.empty()) return;
    const std::string file = state_.CurrentFile;
    // For example, with ioFastNet set, the file on a network drive and ioFast clear, fast is true.
    // The OnNetwork hook replaces the drive lookup.
    const bool onNetwork = (state_.InfoOptions & ioFastNet) &&
                           (OnNetwork ? OnNetwork(file) : DriveKindOf(file) == DriveKind::Network);
    const bool fast = onNetwork || (state_.InfoOptions & ioFast);
    lastFast_ = fast;
    const bool ok = Request(file, reason, fast);
    InfoArrived(ok, reason, fast);
}

// InfoReady is set before the cases below run, so the CopyInfo and TrayInfoBalloon they call find
// the information there and do not start another request.
void InfoController::InfoArrived(bool ok, std::uint16_t reason, bool fast) {
    state_.InfoReady = ok;
    std::string message;
    if (ok) {
        switch (reason) {
        case irShow: {
            message = settings_.LangText(3501);
            // If the window closes during these events, the status line and the content plug-in
            // are left untouched.
            view_.LetEventsRun();
            if (state_.Closing) return;
            const std::string summary = InfoSummaryText(record_, TextOf());
            // An empty summary keeps the title that is already shown.
            if (!summary.empty()) view_.ShowTitle(summary);
            TrayInfoBalloon();
            FillInfoTree(tmFileInfo);
            break;
        }
        case irClipboard:
            FillInfoTree(tmFileInfo);
            CopyInfo();
            break;
        case irBalloon:
            TrayInfoBalloon();
            break;
        default:
            break;
        }
    } else {
        message = settings_.LangText(3502);
        // The page must not go on showing what it showed of another file.
        FillInfoTree(tmFileInfo);
    }
    // For clipboard and balloon answers the message stays empty, which clears the panel.
    view_.ShowStatus(message);
    // Only a full, successful (not fast) answer reaches the content plug-in. Unless UpdateInfos is
    // set, the record is packed into bytes first.
    if (ok && settings_.Values.UseBase && !fast) {
        if (UpdateInfos) {
            UpdateInfos(state_.CurrentFile, record_);
        } else {
            MediaInfoBytes bytes = PackMediaInfoRec(record_);
            settings_.CallUpdateInfos(state_.CurrentFile, bytes.data());
        }
    }
}

// Only the page that is shown is filled. A size of -1, used when there is no file or its size
// cannot be read, makes FileInfoNodes use the record's size instead.
void InfoController::FillInfoTree(int mode) {
    if (mode != state_.ToolMode) return;
    if (mode == tmFileInfo) {
        std::error_code ec;
        const auto size =
            recordFile_.empty() ? std::uintmax_t{0} : std::filesystem::file_size(recordFile_, ec);
        view_.ShowTree(FileInfoNodes(settings_, record_, state_.InfoReady, recordFile_,
                                     ec || recordFile_.empty() ? -1 : static_cast<std::int64_t>(size)));
    } else if (mode == tmSystemInfo) {
        view_.ShowTree(SystemInfoNodes(settings_, SystemInfo ? SystemInfo() : ReadGstSystemInfo()));
    }
}

bool InfoController::CopyInfo() {
    if (!state_.InfoReady) {
        // With the information missing, the forced request copies it in InfoArrived. The answer
        // here is then whether the information arrived.
        if (state_.CurrentFile.empty()) return false;
        // The copy is made when the answer arrives.
        GatherInfo(true, irClipboard);
        return state_.InfoReady;
    }
    const std::string text =
        ExpandInfoMask(settings_.Values.ClipInfoMask, record_, !settings_.Values.ClipInfoCap, TextOf());
    // When the mask expands to nothing, the clipboard is left unchanged.
    if (text.empty()) return false;
    view_.PutOnClipboard(text);
    return true;
}

std::string InfoController::TrayBalloonText() const {
    return ExpandInfoMask(settings_.Values.TrayInfoMask, record_, false, TextOf());
}

void InfoController::TrayInfoBalloon() {
    // Outside the tray there is no balloon, and no request is made for one.
    if (!view_.HiddenInTray()) return;
    if (!state_.InfoReady) {
        // The answer shows the balloon; a failed one shows none rather than another file's.
        GatherInfo(true, irBalloon);
        return;
    }
    view_.ShowBalloon(kBalloonTitle, TrayBalloonText());
}

void InfoController::FileOpened() {
    // The cleared flag makes the tree show its no-information node until an answer comes. The
    // gather that follows is not forced, so it collects only when ioOnStart is set.
    state_.InfoReady = false;
    FillInfoTree(tmFileInfo);
    GatherInfo(false, irShow);
}

void InfoController::ToolModeShown(int mode) {
    if (mode == tmFileInfo) {
        // "No information" until the answer arrives.
        FillInfoTree(tmFileInfo);
        if (!state_.InfoReady) GatherInfo(true, irShow);
    } else if (mode == tmSystemInfo) {
        FillInfoTree(tmSystemInfo);
    }
}

void InfoController::Invalidate() {
    state_.InfoReady = false;
    // An empty name makes the record's one-entry cache miss on the next request.
    record_.FileName.clear(); // the collector's cache must read the file again
}

} // namespace qv
