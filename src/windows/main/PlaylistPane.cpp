/*
 * Binds the playlist pane's tree view to the window's TVXList and turns the view's input into
 * PlaylistOps calls. The constructor sets up the model, the delegate, the header sizes and the
 * event filters, and points the list's OnChange at RefillList, so every change of the list refills
 * the view and selects the current entry again; the destructor clears that hook. Keys and drag
 * events reach KeyPress, DragOver and Drop through eventFilter: a row dropped onto another becomes
 * MoveRow, and local files become a queued PlaylistOps::Drop. As the operations' host the pane
 * gives them progress windows, the folder dialog, the busy state, the wait cursor and the focus.
 */
#include "windows/main/PlaylistPane.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

#include "controls/APIDialogs.h"
#include "platform/FileSys.h"
#include "windows/main/MainDialogs.h"
#include "windows/main/PlaylistDelegate.h"
#include "windows/main/PlaylistModel.h"

namespace qv {
namespace {

// The title column is never left narrower than this: the sectionResized handler below sets it back
// to this width.
constexpr int kTitleMinWidth = 150;
// The time column has a Fixed resize mode, so this width is never changed by dragging.
constexpr int kTimeWidth = 60;

// The language text goes through QString so that trimmed removes white space at both ends before
// it is handed back as a std::string.
std::string Text(const TSettingsContext& settings, int id) {
    return QString::fromStdString(settings.LangText(id)).trimmed().toStdString();
}

// A progress window of the desktop dialogs as the playlist operations drive it; it closes when
// it goes.
class TListProgress final : public IListProgress {
public:
    explicit TListProgress(std::unique_ptr<IProgressWindow> window) : window_(std::move(window)) {}
    // The progress window is stopped when this wrapper is destroyed, so releasing the pointer that
    // StartProgress returned closes the window. window_ is never null here, because StartProgress
    // returns before it builds a wrapper around a null window.
    ~TListProgress() override { window_->Stop(); }
    void SetLine(int line, const std::string& text) override { window_->SetLine(line, text); }
    bool HasUserCancelled() override { return window_->HasUserCancelled(); }
    void SetValue(std::uint32_t completed, std::uint32_t total) override {
        window_->SetValue(completed, total);
    }

private:
    std::unique_ptr<IProgressWindow> window_;
};

// The local files of a drop, in their order.
std::vector<std::string> LocalFiles(const QMimeData& data) {
    // Only local files are kept. A drop made up only of remote links gives an empty vector, and
    // both DragOver and Drop refuse such a drop.
    std::vector<std::string> names;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) {
            // The size() > 1 test in the loop below stops a dropped root "/" from being chopped to
            // an empty path.
            QString path = url.toLocalFile();
            // A folder dropped from some file managers ends with "/".
            while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
                path.chop(1);
            // encodeName gives the path in the file system's own encoding rather than as Qt's
            // UTF-16 text.
            names.push_back(QFile::encodeName(path).toStdString());
        }
    return names;
}

} // namespace

// ops_ is a member built with this pane as its IPlaylistOpsHost, so the operations and their host
// live and die together. The model and the delegate take this pane as their Qt parent and are
// deleted with it.
TPlaylistPane::TPlaylistPane(QWidget& window, const TFormWidgets& widgets, TPlayerState& state, TVXList& list,
                             IPlayback& playback, TMainDialogs& dialogs, TSettingsContext& settings)
    : window_(window), w_(widgets), state_(state), list_(list), playback_(playback), dialogs_(dialogs),
      settings_(settings), ops_(state, list, *this, settings) {
    // The playback is handed over after construction, because the PlaylistOps constructor does not
    // take it.
    ops_.SetPlayback(&playback_);
    model_ = new PlaylistModel(list_, settings_, this);
    model_->setObjectName(QStringLiteral("PlaylistModel"));
    delegate_ = new TPlaylistDelegate(settings_, this);

    QTreeView* v = w_.aPlayListBox;
    v->setModel(model_);
    v->setItemDelegate(delegate_);
    v->setRootIsDecorated(false);
    v->setItemsExpandable(false);
    v->setUniformRowHeights(true);
    v->setAllColumnsShowFocus(true);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view never sorts by itself. A header click sorts the TVXList through SortByColumn, and
    // the refill then shows the new order.
    v->setSortingEnabled(false);
    v->setDragEnabled(true);
    // DragDrop with Copy as the default action lets rows be dragged within the view and files be
    // dropped from outside. Drag and drop events arrive at the viewport, which is why it also
    // accepts drops and is also filtered.
    v->setDragDropMode(QAbstractItemView::DragDrop);
    v->setDefaultDropAction(Qt::CopyAction);
    v->setAcceptDrops(true);
    v->viewport()->setAcceptDrops(true);
    v->installEventFilter(this);
    v->viewport()->installEventFilter(this);

    QHeaderView* h = v->header();
    h->setSectionsClickable(true);
    h->setSectionsMovable(false);
    // Qt's own indicator stays hidden until ShowSortMarks shows it for the column the list was
    // last sorted by.
    h->setSortIndicatorShown(false);
    h->setStretchLastSection(false);
    h->setMinimumSectionSize(1);
    h->setSectionResizeMode(PlaylistModel::ColTitle, QHeaderView::Interactive);
    // The file column takes what the other two leave: dragging the first divider keeps the
    // columns filling the header.
    h->setSectionResizeMode(PlaylistModel::ColFile, QHeaderView::Stretch);
    h->setSectionResizeMode(PlaylistModel::ColTime, QHeaderView::Fixed);
    h->resizeSection(PlaylistModel::ColTitle, kTitleMinWidth);
    h->resizeSection(PlaylistModel::ColTime, kTimeWidth);
    connect(h, &QHeaderView::sectionClicked, this, [this](int section) { HeaderClicked(section); });
    // Interactive resizing would let the title column shrink below kTitleMinWidth, so the handler
    // sets it back. That resize emits sectionResized again with exactly the minimum, which stops
    // the loop at once. For example, a drag to 90 px snaps back to 150 px.
    connect(h, &QHeaderView::sectionResized, this, [h](int section, int, int size) {
        if (section == PlaylistModel::ColTitle && size < kTitleMinWidth)
            h->resizeSection(section, kTitleMinWidth);
    });
    // A double click plays the line with the focus through PlaySelected, and only when some line
    // is selected.
    connect(v, &QAbstractItemView::doubleClicked, this, [this] {
        if (HasSelection()) PlaySelected();
    });

    // Every change of the list refills the pane. The destructor clears this hook so the list never
    // calls into a pane that has been deleted.
    list_.OnChange = [this](TVXList&) { RefillList(); };
    ApplyLook();
    RefillList();
}

TPlaylistPane::~TPlaylistPane() {
    list_.OnChange = nullptr;
}

// ---- IPlaylistPane ----------------------------------------------------------------------------

int TPlaylistPane::SelectedIndex() const {
    // The focus row counts only while it lies inside the model. Otherwise the result is -1, which
    // PlaySelected and KeyPress treat as nothing to act on.
    const QModelIndex current = w_.aPlayListBox->currentIndex();
    return current.isValid() && current.row() < model_->rowCount() ? current.row() : -1;
}

void TPlaylistPane::SelectLine(int index) {
    QTreeView* v = w_.aPlayListBox;
    QItemSelectionModel* selection = v->selectionModel();
    // An index out of range, such as -1 when the list has no current entry, clears the selection
    // instead of selecting a line.
    if (index < 0 || index >= model_->rowCount()) {
        selection->clearSelection();
        return;
    }
    const QModelIndex at = model_->index(index, 0);
    // ClearAndSelect together with Rows makes this row the only selected one and the focus row in
    // one step.
    selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->scrollTo(at);
}

bool TPlaylistPane::Busy() const {
    return ops_.Busy();
}

bool TPlaylistPane::AddFolder() {
    return ops_.AddFolder();
}

bool TPlaylistPane::RemoveMissing() {
    return ops_.RemoveMissing() >= 0;
}

void TPlaylistPane::ClearSortMarks() {
    markColumn_ = -1;
    ShowSortMarks();
}

void TPlaylistPane::SetSaveEnabled(bool on) {
    w_.tbt_ListSave->setEnabled(on);
}

// ---- showing the list -------------------------------------------------------------------------

void TPlaylistPane::RefillList() {
    // MarkMissing is read from the list options on every refill, so a change of that option shows
    // at the next refill.
    model_->MarkMissing = state_.HasListOption(loMarkBad);
    model_->Refill();
    const int count = list_.Count();
    w_.tbt_ListChck->setEnabled(count > 0);
    if (count > 0) SelectLine(list_.CurrentIndex);
    // The save buttons follow the list only while the playlist page is the tool mode.
    if (state_.ToolMode == tmPlaylist) {
        // Save needs a list that is non-empty and modified, whose file exists, and whose path does
        // not contain "New playlist". Save As needs only a non-empty list.
        w_.tbt_ListSave->setEnabled(count > 0 && list_.Modified && FileExists(list_.FilePath) &&
                                    list_.FilePath.find("New playlist") == std::string::npos);
        w_.tbt_ListSaveAs->setEnabled(count > 0);
    }
}

void TPlaylistPane::ApplyLook() {
    model_->MarkMissing = state_.HasListOption(loMarkBad);
    // The line height follows the list's fonts.
    w_.aPlayListBox->doItemsLayout();
    w_.aPlayListBox->viewport()->update();
}

void TPlaylistPane::ApplyLanguage() {
    model_->CaptionsChanged();
}

int TPlaylistPane::SortMarkImage(int section) const {
    // Only markColumn_ has a mark. For example, when the list is sorted ascending, the marked
    // section gives 13 and every other section gives -1.
    return section == markColumn_ ? 12 + (list_.SortAscending ? 1 : 0) : -1;
}

void TPlaylistPane::ShowSortMarks() {
    QHeaderView* h = w_.aPlayListBox->header();
    // With no marked column, the indicator is hidden and reset to section -1, so Qt shows no arrow
    // on any section.
    if (markColumn_ < 0) {
        h->setSortIndicatorShown(false);
        h->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    h->setSortIndicator(markColumn_, list_.SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    h->setSortIndicatorShown(true);
}

void TPlaylistPane::HeaderClicked(int section) {
    // markColumn_ moves only when the sort was done. A refused sort (Read only, or busy) keeps the
    // earlier mark, and ShowSortMarks then puts back the arrow Qt flipped on the click.
    if (ops_.SortByColumn(section)) markColumn_ = section;
    // The header flips its own mark on a click; the marks are the list's sort, or none.
    ShowSortMarks();
}

// ---- input ------------------------------------------------------------------------------------

bool TPlaylistPane::HasSelection() const {
    return w_.aPlayListBox->selectionModel()->hasSelection();
}

std::vector<int> TPlaylistPane::SelectedRows() const {
    std::vector<int> rows;
    // selectedRows(0) gives one index per fully selected row, and the indexes are then sorted
    // ascending for DeleteRows.
    for (const QModelIndex& i : w_.aPlayListBox->selectionModel()->selectedRows(0))
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TPlaylistPane::PlaySelected() {
    const int index = SelectedIndex();
    if (index >= 0) playback_.PlayListItem(index);
}

bool TPlaylistPane::eventFilter(QObject* watched, QEvent* event) {
    QTreeView* v = w_.aPlayListBox;
    // Key presses on the view go to KeyPress. When it returns true, the view does not also handle
    // the key.
    if (watched == v && event->type() == QEvent::KeyPress) return KeyPress(*static_cast<QKeyEvent*>(event));
    if (watched == v->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return DragOver(*static_cast<QDropEvent*>(event));
        case QEvent::Drop:
            return Drop(*static_cast<QDropEvent*>(event));
        default:
            break;
        }
    }
    // Every other event passes on to the normal handling, so the view keeps its mouse and paint
    // behaviour.
    return QObject::eventFilter(watched, event);
}

bool TPlaylistPane::KeyPress(QKeyEvent& event) {
    // The keys act on the selected lines; with none selected they do what the list box does.
    const int index = SelectedIndex();
    // With nothing selected, or with the focus row outside the model, the key goes on to the view
    // unchanged.
    if (!HasSelection() || index < 0) return false;
    // The keypad flag is masked out, so a key from the numeric keypad compares the same as the one
    // on the main keyboard.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PlaySelected();
        return true;
    case Qt::Key_Delete: {
        const std::vector<int> rows = SelectedRows();
        // After a single row is deleted, the selection moves to the row that took its place, or to
        // the new last row. For example, deleting row 4 of rows 0 to 4 selects row 3.
        if (rows.size() == 1) {
            const int row = rows.front();
            if (ops_.DeleteRows(rows) && list_.Count() > 0) SelectLine(std::min(row, list_.Count() - 1));
        } else {
            ops_.DeleteRows(rows); // the refill selects the current entry
        }
        return true;
    }
    case Qt::Key_A:
        if (mods != Qt::ControlModifier) return false;
        {
            // Every line, keeping the line with the focus and the line at the top of the view.
            QTreeView* v = w_.aPlayListBox;
            // The view's scroll position is saved before selectAll and restored after it, with
            // painting off, so no other position is drawn in between.
            const int top = v->verticalScrollBar()->value();
            v->setUpdatesEnabled(false);
            v->selectAll();
            v->verticalScrollBar()->setValue(top);
            v->setUpdatesEnabled(true);
        }
        return true;
    default:
        return false;
    }
}

bool TPlaylistPane::DragOver(QDropEvent& event) {
    const QMimeData* data = event.mimeData();
    // A drag counts as the list's own only when it comes from this view and carries the model's
    // row format.
    const bool own = event.source() == w_.aPlayListBox && data &&
                     data->hasFormat(QString::fromLatin1(PlaylistModel::kRowsMimeType));
    const bool files = data && !LocalFiles(*data).empty();
    // Only ever a copy: a file manager that is told "moved" may delete what it gave us.
    if (ops_.Busy() || state_.Closing || !(event.possibleActions() & Qt::CopyAction) || !(own || files)) {
        event.ignore();
        // Returning true consumes the event in both cases, so the view's own drag handling never
        // runs.
        return true;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

bool TPlaylistPane::Drop(QDropEvent& event) {
    QTreeView* v = w_.aPlayListBox;
    const QMimeData* data = event.mimeData();
    if (!data || ops_.Busy() || state_.Closing || !(event.possibleActions() & Qt::CopyAction)) {
        event.ignore();
        return true;
    }
    if (event.source() == v && data->hasFormat(QString::fromLatin1(PlaylistModel::kRowsMimeType))) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
        // indexAt gives row -1 below the last line, so a drop there moves nothing. The row that
        // moves is the focus row, and afterwards the selection follows it to its new place.
        const int to = v->indexAt(event.pos()).row();
        const int from = SelectedIndex();
        if (from >= 0 && to >= 0 && ops_.MoveRow(from, to)) SelectLine(to);
        return true;
    }
    const std::vector<std::string> names = LocalFiles(*data);
    if (names.empty()) {
        event.ignore();
        return true;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // The drop is answered first: the source waits for the answer while the files are added.
    QMetaObject::invokeMethod(
        this, [this, names] { ops_.Drop(names); }, Qt::QueuedConnection);
    return true;
}

// ---- IPlaylistOpsHost -------------------------------------------------------------------------

std::unique_ptr<IListProgress> TPlaylistPane::StartProgress(TListProgressKind kind,
                                                            const std::string& line1) {
    std::unique_ptr<IProgressWindow> window = Dialogs().CreateProgress(QString::fromLatin1(kDialogCaption));
    if (!window) return nullptr;
    // The two kinds differ in their owner (the window for AddFiles, none for Search) and in the
    // flags passed to Start.
    if (kind == TListProgressKind::AddFiles)
        window->Start(&window_, true, false, true, true);
    else
        window->Start(nullptr, true, true, true, false);
    window->SetLine(1, line1);
    return std::make_unique<TListProgress>(std::move(window));
}

bool TPlaylistPane::ChooseFolder(std::string& folder, bool& recursive, bool& newList) {
    // The three captions are language texts. folder, recursive and newList carry the user's choice
    // back to the operation.
    return dialogs_.ChooseFolder(Text(settings_, 1001), Text(settings_, 8303), Text(settings_, 1002), folder,
                                 recursive, newList);
}

void TPlaylistPane::BusyChanged(bool busy) {
    // Both the view and the list tool bar are disabled, so no click or key reaches them while the
    // operation processes events between files.
    w_.aPlayListBox->setEnabled(!busy);
    w_.ToolList->setEnabled(!busy);
}

void TPlaylistPane::WaitCursor(bool on) {
    // Qt stacks override cursors, so each WaitCursor(true) needs exactly one matching
    // WaitCursor(false).
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TPlaylistPane::ForceFocus() {
    window_.raise();
    window_.activateWindow();
}

} // namespace qv
