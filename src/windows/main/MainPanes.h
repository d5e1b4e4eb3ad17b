// The panes of the main window's tools pane together: the playlist pane, the information pages
// and the tag editor, with their logic. Made by the window after its dispatcher, they take their
// places among the dispatcher's concerns (the playlist pane, the information pane) and the
// collaborators that ask the pane (the playback control, the file commands, the session), and
// follow the playback control's signals (a file opened, the file the tag page is about).
//
// The window tells them the rest: the tool page shown, settings and language applied, and its
// close (a running playlist operation puts the list back first). The window's hooks give them
// the status line, the title line and the tray.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "windows/main/IInfoPane.h"
#include "windows/main/InfoController.h"
#include "windows/main/TagEditorLogic.h"

namespace qv {

class TInfoPane;
class TPlaylistPane;
class TTagPane;
class ZIDezeZeva;

class TMainPanes final : public QObject, public IInfoPane {
public:
    explicit TMainPanes(ZIDezeZeva& window);
    ~TMainPanes() override;

    // IInfoPane
    bool CopyInfo() override;
    bool CanTag() const override;

    void ToolModeShown(int mode);
    void ApplySettings();
    void ApplyLanguage();
    // The window closes.
    void Abort();

    TPlaylistPane& Playlist() { return *playlist_; }
    TInfoPane& InfoView() { return *infoView_; }
    InfoController& Info() { return *info_; }
    TTagPane& Tags() { return *tags_; }
    TagEditorLogic& TagLogic() { return tagLogic_; }

    // The window's status line (the last panel) and title line.
    std::function<void(const QString& text)> OnStatus;
    std::function<void(const QString& text)> OnTitle;

private:
    ZIDezeZeva& window_;
    std::unique_ptr<TPlaylistPane> playlist_;
    std::unique_ptr<TInfoPane> infoView_;
    std::unique_ptr<InfoController> info_;
    TagEditorLogic tagLogic_;
    std::unique_ptr<TTagPane> tags_;
};

} // namespace qv
