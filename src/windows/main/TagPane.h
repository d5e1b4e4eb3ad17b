// The tag editor page of the tools pane (tool mode 4): the forty INFO fields of an AVI file
// (ed_name ... ed_production_des, each under its label lb_name ...; the fields that keep recent
// values are drop-down boxes) in the scroll box boxAviTags, and the save button btAviTagSave
// below it. For any other kind of file the page shows only the pane's caption ("Sorry, this
// files type unsupported"). What is read and written, and when the fields may be edited, is
// TagEditorLogic's; warnings go through the window's dialogs.
#pragma once

#include <QObject>

#include <array>
#include <string>

#include "mediainfo/AVITag.h"
#include "windows/main/FormWidgets.h"
#include "windows/main/PlayerState.h"
#include "windows/main/TagEditorLogic.h"

class QComboBox;
class QLabel;

namespace qv {

class TMainDialogs;

class TTagPane final : public QObject {
public:
    TTagPane(const TFormWidgets& widgets, const TPlayerState& state, TagEditorLogic& logic,
             TMainDialogs& dialogs);

    // TagFileChanged: the page is about this file now.
    void FileChanged(const std::string& fileName);
    // The page of tool mode `mode` is shown.
    void ToolModeShown(int mode);
    // ShowTagPane: the fields are shown exactly on the tag page for an AVI file.
    void ShowTagPane();
    // Reads the file's tags into the fields, or writes the fields into the file.
    void LoadOrSaveTags(bool save);
    void ApplyLanguage();

    QWidget* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    QString FieldText(int index) const;
    void SetFieldText(int index, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFields();
    void EnableFields(bool on);
    void FillHistory();
    void ScrollBy(int pixels);

    const TFormWidgets& w_;
    const TPlayerState& state_;
    TagEditorLogic& logic_;
    TMainDialogs& dialogs_;
    std::array<QWidget*, kInfoTagCount> fields_{};
    std::array<QLabel*, kInfoTagCount> labels_{};
    bool filling_ = false; // field texts set by the page, not typed
};

} // namespace qv
