/*
 * Serves the TVXList to Qt views through a row count kept in rows_, which only the constructor and
 * Refill set, the latter inside a model reset. data and mimeData check both rows_ and the list's
 * current count, so a row the list has lost gives an empty value. Drags carry each selected row
 * once, in ascending order, both in the model's own type and as file URLs; DraggedRows parses that
 * type back.
 */
#include "windows/main/PlaylistModel.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <set>

#include "platform/FileSys.h"

namespace qv {

// rows_ starts from the list's count, so a view attached right away sees the entries without a
// Refill.
PlaylistModel::PlaylistModel(const TVXList& list, const TSettingsContext& settings, QObject* parent)
    : QAbstractTableModel(parent), list_(list), settings_(settings), rows_(list.Count()) {}

int PlaylistModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : rows_;
}

int PlaylistModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlaylistModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Both bounds are checked because rows_ can exceed the list between a deletion and the next
    // Refill.
    if (!index.isValid() || row < 0 || row >= rows_ || row >= list_.Count()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case ColTitle:
            return QString::fromStdString(list_.TitleAt(row));
        case ColFile:
            return QString::fromStdString(list_.PathAt(row));
        case ColTime:
            return QString::fromStdString(list_.TimeTextAt(row));
        default:
            return {};
        }
    case MissingRole:
        // With MarkMissing off this is false without touching the disk; with it on, each call
        // checks the file.
        return MarkMissing && !FileExists(list_.PathAt(row));
    case PathRole:
        return QString::fromStdString(list_.PathAt(row));
    default:
        return {};
    }
}

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    // Captions come from language texts 2200, 2201 and 2202 for columns 0 to 2, with surrounding
    // spaces trimmed.
    return QString::fromStdString(settings_.LangText(2200 + section)).trimmed();
}

Qt::ItemFlags PlaylistModel::flags(const QModelIndex& index) const {
    // Only the invisible root accepts drops; the cells themselves take none.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList PlaylistModel::mimeTypes() const {
    return {QString::fromLatin1(kRowsMimeType), QStringLiteral("text/uri-list")};
}

QMimeData* PlaylistModel::mimeData(const QModelIndexList& indexes) const {
    // The set removes the duplicates that the three cells of one row give and sorts the rows. For
    // example, cells of rows 4, 1 and 4 give "1,4" and two URLs.
    std::set<int> rows;
    for (const QModelIndex& i : indexes)
        if (i.isValid() && i.row() < rows_ && i.row() < list_.Count()) rows.insert(i.row());
    // No valid row gives no mime data, and then no drag starts.
    if (rows.empty()) return nullptr;
    auto* data = new QMimeData;
    QByteArray numbers;
    QList<QUrl> urls;
    for (int row : rows) {
        if (!numbers.isEmpty()) numbers += ',';
        numbers += QByteArray::number(row);
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(list_.PathAt(row))));
    }
    data->setData(QString::fromLatin1(kRowsMimeType), numbers);
    data->setUrls(urls);
    return data;
}

Qt::DropActions PlaylistModel::supportedDragActions() const {
    // Only copy is offered, so a file manager that takes the URLs copies the files and never moves
    // them.
    return Qt::CopyAction;
}

Qt::DropActions PlaylistModel::supportedDropActions() const {
    return Qt::CopyAction;
}

void PlaylistModel::Refill() {
    // The reset makes the views drop every cached index before the row count changes.
    beginResetModel();
    rows_ = list_.Count();
    endResetModel();
}

void PlaylistModel::CaptionsChanged() {
    // Only the captions changed, so a header update is enough and no reset is needed.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

std::vector<int> PlaylistModel::DraggedRows(const QMimeData& data) {
    std::vector<int> rows;
    const QByteArray numbers = data.data(QString::fromLatin1(kRowsMimeType));
    // Empty or non-numeric pieces and negative numbers are skipped: for example, "3,,x,-1,7" gives
    // 3 and 7. Data without the type splits into one empty piece and so gives no rows.
    for (const QByteArray& n : numbers.split(',')) {
        bool ok = false;
        const int row = n.toInt(&ok);
        if (ok && row >= 0) rows.push_back(row);
    }
    return rows;
}

} // namespace qv
