/*
 * Implements the dialog layer behind IDialogs. A module-level pointer picks the implementation in
 * use: Qt's static instance by default, or a test's while a TDialogsOverride is alive. Helpers
 * turn the player's null-separated filter strings into TFileFilter lists and into Qt's name-filter
 * strings. Saving is split in two steps. RunSaveDialog shows Qt's file dialog with Qt's own
 * overwrite question turned off. SaveFileDialog then fixes the extension through
 * SaveNameWithExtension, asks about overwriting the final name itself, and loops back to the
 * dialog on No.
 */
#include "controls/APIDialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

#include <fnmatch.h>

#include "controls/APIProgressDialog.h"
#include "controls/FontDialog.h"
#include "controls/UiBridge.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

// A null pointer means Qt's dialogs. Overrides stack, each restoring the pointer it replaced, so
// they must end in the reverse order of their creation.
IDialogs* current = nullptr;

IDialogs& QtDialogs() {
    // Built on first use and kept for the life of the process.
    static TQtDialogs dialogs;
    return dialogs;
}

std::string Lower(std::string s) {
    // This is ASCII-only case mapping; other bytes pass through unchanged.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool MatchesEverything(const std::string& pattern) {
    return pattern == "*" || pattern == "*.*";
}

// The extension of a pattern "*.ext" ("" for any other pattern).
std::string PatternExt(const std::string& pattern) {
    // Only a plain "*.ext" with no further wildcard qualifies. "*.mp3" gives "mp3"; "*.*" and
    // "*.mp?" give "", as does "*." (too short).
    if (pattern.size() < 3 || pattern[0] != '*' || pattern[1] != '.' ||
        pattern.find_first_of("*?[", 2) != std::string::npos)
        return {};
    return pattern.substr(2);
}

} // namespace

IDialogs& Dialogs() {
    return current ? *current : QtDialogs();
}

TDialogsOverride::TDialogsOverride(IDialogs& dialogs) : previous_(current) {
    // The previous pointer is stored first, so the destructor can restore it.
    current = &dialogs;
}

TDialogsOverride::~TDialogsOverride() {
    current = previous_;
}

std::vector<TFileFilter> ParseFilterList(const std::string& filter) {
    std::vector<TFileFilter> result;
    std::size_t pos = 0;
    // An empty description, that is the closing extra "\0", ends the list. The string must be
    // built with its length, or it stops at the first null.
    while (pos < filter.size() && filter[pos] != '\0') {
        const std::size_t descEnd = filter.find('\0', pos);
        // A description with no null after it is dropped.
        if (descEnd == std::string::npos) break;
        const std::size_t patEnd = filter.find('\0', descEnd + 1);
        // The last pattern field may lack its terminating null; it then runs to the end of the
        // string.
        const std::string patterns =
            filter.substr(descEnd + 1, (patEnd == std::string::npos ? filter.size() : patEnd) - descEnd - 1);
        TFileFilter f{filter.substr(pos, descEnd - pos), {}};
        std::size_t p = 0;
        // Using <= makes the loop read the segment after the last ';'. Once end reaches the size,
        // p passes it and the loop stops. For example, " *.mp3 ;*.ogg;" gives "*.mp3" and "*.ogg",
        // and empty or blank segments are skipped.
        while (p <= patterns.size()) {
            std::size_t end = patterns.find(';', p);
            if (end == std::string::npos) end = patterns.size();
            std::string one = patterns.substr(p, end - p);
            while (!one.empty() && one.front() == ' ')
                one.erase(0, 1);
            while (!one.empty() && one.back() == ' ')
                one.pop_back();
            if (!one.empty()) f.Patterns.push_back(one);
            p = end + 1;
        }
        result.push_back(std::move(f));
        // A pattern field without a closing null was the last one, so parsing stops.
        if (patEnd == std::string::npos) break;
        pos = patEnd + 1;
    }
    return result;
}

QStringList QtFilterList(const std::vector<TFileFilter>& filters) {
    QStringList list;
    for (const TFileFilter& f : filters) {
        QStringList patterns;
        for (const std::string& p : f.Patterns)
            for (const std::string& variant : {p, Lower(p), Upper(p)})
                if (!patterns.contains(QString::fromStdString(variant)))
                    patterns << QString::fromStdString(variant);
        list << QString::fromStdString(f.Description) + " (" + patterns.join(' ') + ")";
    }
    return list;
}

std::string SaveNameWithExtension(const std::string& chosen, const TFileFilter* filter,
                                  const std::string& defaultExt) {
    const std::string name(NamePart(chosen));
    // A name has an extension only when it contains a dot after its first character and does not
    // end with a dot. By this rule ".hidden" and "song." have none.
    const bool hasExt = name.find('.', 1) != std::string::npos && name.back() != '.';
    std::string ext;
    if (filter) {
        for (const std::string& p : filter->Patterns) {
            // A match-all pattern accepts the name only if it already has an extension; otherwise
            // the name goes on to get an extension from a later pattern or from defaultExt.
            if (MatchesEverything(p)) {
                if (hasExt) return chosen;
                continue;
            }
            // The match ignores letter case, so "SONG.MP3" satisfies "*.mp3" and is returned
            // unchanged.
            if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return chosen;
            // Only the first pattern with a usable extension counts. For the filter "*.mp3;*.ogg",
            // a non-matching name gets ".mp3".
            if (ext.empty()) ext = PatternExt(p);
        }
    }
    if (ext.empty()) {
        if (hasExt || defaultExt.empty()) return chosen;
        ext = defaultExt;
    }
    // Examples: "song" with the filter "*.mp3" gives "song.mp3", and "song.wav" gives
    // "song.wav.mp3". "song" with the filter "*.*" and defaultExt "M3U" gives "song.m3u".
    return chosen + "." + Lower(ext);
}

// --- Qt's dialogs ---

std::unique_ptr<QFileDialog> TQtDialogs::MakeFolderDialog(QWidget* owner, const QString& caption1,
                                                          const QString& caption2, const QString& prompt,
                                                          const std::string& path, bool check1, bool check2) {
    // Qt's own dialog: the desktop's native one (or its portal) cannot carry the two boxes.
    auto dialog = std::make_unique<QFileDialog>(owner, prompt.isEmpty() ? QString(kDialogCaption) : prompt,
                                                QString::fromStdString(path));
    // This also makes layout() the dialog's own grid. If it is not a QGridLayout, the boxes are
    // still created but not placed in it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    int row = grid ? grid->rowCount() : 0;
    // Array order fixes the numbering: caption1's box becomes "check1".
    const std::pair<const QString*, bool> boxes[] = {{&caption1, check1}, {&caption2, check2}};
    int n = 0;
    for (const auto& [caption, checked] : boxes) {
        auto* box = new QCheckBox(*caption, dialog.get());
        box->setObjectName(QStringLiteral("check%1").arg(++n));
        box->setChecked(checked);
        // A hidden box still exists, so ReadFolderDialog reads back its unchanged state.
        box->setVisible(!caption->isEmpty());
        // Each box goes on a new row below the dialog's existing rows and spans all columns.
        if (grid) grid->addWidget(box, row++, 0, 1, grid->columnCount());
    }
    return dialog;
}

void TQtDialogs::ReadFolderDialog(const QFileDialog& dialog, std::string& path, bool& check1, bool& check2) {
    const QStringList chosen = dialog.selectedFiles();
    // With nothing selected, path keeps its old value.
    if (!chosen.isEmpty()) path = chosen.front().toStdString();
    if (const auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("check1"))) check1 = box->isChecked();
    if (const auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("check2"))) check2 = box->isChecked();
}

bool TQtDialogs::BrowseForFolder(QWidget* owner, const QString& caption1, const QString& caption2,
                                 const QString& prompt, std::string& path, bool& check1, bool& check2) {
    auto dialog = MakeFolderDialog(owner, caption1, caption2, prompt, path, check1, check2);
    // On cancel, neither path nor the checks are touched, as the interface promises.
    if (dialog->exec() != QDialog::Accepted) return false;
    ReadFolderDialog(*dialog, path, check1, check2);
    return true;
}

bool TQtDialogs::OpenFileDialog(QWidget* owner, const std::string& filter, const std::string& defaultExt,
                                std::string& fileName, const std::string& initialDir, int& filterIndex) {
    const std::vector<TFileFilter> filters = ParseFilterList(filter);
    const QStringList names = QtFilterList(filters);
    QFileDialog dialog(owner, kDialogCaption, QString::fromStdString(initialDir));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(names);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
    // An index out of range falls back to the first filter; with three filters, an index of 0 or 5
    // becomes 1.
    const int index = filterIndex >= 1 && filterIndex <= names.size() ? filterIndex : 1;
    if (!names.isEmpty()) dialog.selectNameFilter(names[index - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().front().toStdString();
    // If the selected filter is not found, indexOf returns -1, giving 0, and the index initially
    // shown is restored.
    filterIndex = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
    if (filterIndex < 1) filterIndex = index;
    return true;
}

bool TQtDialogs::RunSaveDialog(QWidget* owner, const std::vector<TFileFilter>& filters, std::string& proposed,
                               int& filterIndex) {
    const QStringList names = QtFilterList(filters);
    QFileDialog dialog(owner, kDialogCaption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt would ask about the name as typed, before an extension is added; the question must be
    // about the name actually written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(names);
    // An invalid index leaves Qt's own default selection. On return, filterIndex changes only when
    // the chosen filter is found in the list.
    if (filterIndex >= 1 && filterIndex <= names.size()) dialog.selectNameFilter(names[filterIndex - 1]);
    // The full proposed path places the dialog in that folder with that name filled in.
    dialog.selectFile(QString::fromStdString(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    proposed = dialog.selectedFiles().front().toStdString();
    const int chosen = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
    if (chosen >= 1) filterIndex = chosen;
    return true;
}

bool TQtDialogs::SaveFileDialog(QWidget* owner, const std::string& filter, const std::string& defaultExt,
                                std::string& fileName, const std::string& initialDir, int& filterIndex) {
    const std::vector<TFileFilter> filters = ParseFilterList(filter);
    std::string proposed = JoinPath(initialDir, fileName);
    // The index is clamped here as well, so chosen below is null only if RunSaveDialog hands back
    // a bad index, such as an override.
    int index = filterIndex >= 1 && filterIndex <= static_cast<int>(filters.size()) ? filterIndex : 1;
    for (;;) {
        // RunSaveDialog is virtual, so a test can replace just the modal step and still exercise
        // the extension and overwrite logic.
        if (!RunSaveDialog(owner, filters, proposed, index)) return false;
        // With no usable filter, only defaultExt can supply an extension.
        const TFileFilter* chosen = index >= 1 && index <= static_cast<int>(filters.size())
                                        ? &filters[static_cast<std::size_t>(index - 1)]
                                        : nullptr;
        const std::string name = SaveNameWithExtension(proposed, chosen, defaultExt);
        if (FileExists(name) &&
            !AskYesNo(owner, QString::fromStdString(name) + " already exists.\nDo you want to replace it?")) {
            // On No, the dialog reopens showing the extended name. fileName and filterIndex are
            // written only on final success.
            proposed = name; // back to the dialog, at that name
            continue;
        }
        fileName = name;
        filterIndex = index;
        return true;
    }
}

bool TQtDialogs::ChooseFont(QWidget* owner, TFontDesc& font) {
    TFontChooser dialog(owner, font);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Name, size, style and colour are replaced together with the chooser's result.
    font = dialog.Chosen();
    return true;
}

bool TQtDialogs::ChooseColor(QWidget* owner, TColor& color) {
    const QColor start = ToQColor(color);
    const QColor chosen = QColorDialog::getColor(start, owner, kDialogCaption);
    // An invalid colour means the user cancelled, and color is left untouched.
    if (!chosen.isValid()) return false;
    color = ChosenColor(color, chosen);
    return true;
}

TColor ChosenColor(TColor start, const QColor& chosen) {
    // Both sides are compared as opaque RGB. Keeping start preserves a symbolic colour whose
    // current RGB is what the dialog showed.
    return chosen.rgb() == ToQColor(start).rgb() ? start : FromQColor(chosen);
}

void TQtDialogs::ShowError(QWidget* owner, const QString& text) {
    QMessageBox::critical(owner, kDialogCaption, text);
}

bool TQtDialogs::AskYesNo(QWidget* owner, const QString& text) {
    // No is the default button, so pressing Enter answers No.
    return QMessageBox::question(owner, kDialogCaption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// This base version is not pure, so fakes need not override it. Any result other than Yes or No,
// such as Escape, counts as Cancel.
IDialogs::TAnswer3 IDialogs::AskYesNoCancel(QWidget* owner, const QString& text) {
    switch (QMessageBox::question(owner, kDialogCaption, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return TAnswer3::Yes;
    case QMessageBox::No:
        return TAnswer3::No;
    default:
        return TAnswer3::Cancel;
    }
}

std::unique_ptr<IProgressWindow> TQtDialogs::CreateProgress(const QString& title) {
    // The window is created but not shown; Start shows it.
    return std::make_unique<TProgressWindow>(title);
}

} // namespace qv
