// The information of the current file: asking for it (when a file starts, or when a page, the
// clipboard or the tray balloon needs it), and what the window does with the answer (the status
// line, the title line, the file page's tree, the clipboard, the tray balloon, the content
// plug-in). QtCore only; the widget side implements IInfoView.
//
// The request runs on the window's thread to its end (the collector fills the record; the
// record is a one-entry cache keyed by the file's name). Before it starts, pending events run,
// so a command may come in then: a close ends the request before it starts, a newly opened file
// is the one asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/SettingsContext.h"
#include "engine/GstSystemInfo.h"
#include "mediainfo/MediaInfoRec.h"
#include "mediainfo/MediaInfoString.h"
#include "playlist/VXPlayList.h"
#include "windows/main/InfoTreeBuilder.h"
#include "windows/main/PlayerState.h"

namespace qv {

// Request reasons: what the answer is for.
enum : std::uint16_t { irShow = 0, irClipboard = 1, irBalloon = 2 };

// What the information needs of the window.
class IInfoView {
public:
    virtual ~IInfoView() = default;
    // The last panel of the status bar; an empty text clears it.
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowTitle(const std::string& text) = 0;
    // The tree of the information page shown now (file or system).
    virtual void ShowTree(const std::vector<TInfoNode>& nodes) = 0;
    virtual void PutOnClipboard(const std::string& text) = 0;
    // Lets the window's pending events run.
    virtual void LetEventsRun() = 0;
    // The window is hidden in the tray (the balloon shows only then).
    virtual bool HiddenInTray() const = 0;
    virtual void ShowBalloon(const std::string& title, const std::string& text) = 0;
};

class InfoController {
public:
    // settings: the window's (the texts, the masks, the content plug-in).
    InfoController(TPlayerState& state, const TVXList& list, IInfoView& view,
                   const TSettingsContext& settings)
        : state_(state), list_(list), view_(view), settings_(settings) {}

    // GatherInfo(Force, Reason): asks for the current file's information when it is collected at
    // the start of a file and not there yet, or when forced; otherwise shows the file's name as
    // the title line and offers the tray balloon.
    void GatherInfo(bool force, std::uint16_t reason);
    // FillInfoTree(mode): the tree of page 2 (file) or 3 (system), only while that page is shown.
    void FillInfoTree(int mode);
    // Command 201: copies the information by the clipboard mask, collecting it first when it is
    // not there. True when the text went to the clipboard.
    bool CopyInfo();
    // The tray balloon with the information (collected first when it is not there).
    void TrayInfoBalloon();
    // The balloon's text by the tray mask.
    std::string TrayBalloonText() const;

    // A file became the shown file: its information is not there yet.
    void FileOpened();
    // The page of tool mode `mode` is shown.
    void ToolModeShown(int mode);
    // The shown file was rewritten (its tags): what is known of it is out of date.
    void Invalidate();

    const TMediaInfoRec& Record() const { return record_; }
    // The request of the last GatherInfo was fast (the collector skipped its slow scans).
    bool LastRequestFast() const { return lastFast_; }

    // Where the answers come from; each may be replaced (tests). The defaults: the collector
    // (RequestMediaInfo), the drive kind of the file, GStreamer's registry, the content plug-in.
    std::function<bool(TMediaInfoRec& record, const std::string& fileName, bool fast)> Collect;
    std::function<bool(const std::string& fileName)> OnNetwork;
    std::function<TGstSystemInfo()> SystemInfo;
    std::function<void(const std::string& fileName, const TMediaInfoRec& record)> UpdateInfos;

private:
    void InfoArrived(bool ok, std::uint16_t reason, bool fast);
    // The labels of the summary and the masks, in the window's language.
    TTextOf TextOf() const;
    bool Request(const std::string& fileName, std::uint16_t reason, bool fast);

    TPlayerState& state_;
    const TVXList& list_;
    IInfoView& view_;
    const TSettingsContext& settings_;
    TMediaInfoRec record_;
    std::string recordFile_; // the full name the record is about
    bool lastFast_ = false;
};

} // namespace qv
