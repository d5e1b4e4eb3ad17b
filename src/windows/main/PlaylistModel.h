// The playlist as Qt's views see it: a table model over the window's TVXList (the list is never
// copied), three columns "Title", "File" and "Time", one row per entry in the list's order.
//
// The row count the views see changes only at Refill (the list's change notification): a long
// operation that adds entries with the notification detached shows them when it ends, and the
// views never meet rows that are not announced. data() of a row the list no longer holds gives
// nothing.
//
// Rows can be dragged: the drag carries the rows (for a move inside the list) and the entries'
// files as a URI list (a file manager may take a copy of them; the player never offers to move
// them).
#pragma once

#include <QAbstractTableModel>

#include "config/SettingsContext.h"
#include "playlist/VXPlayList.h"

namespace qv {

class PlaylistModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColTitle = 0, ColFile = 1, ColTime = 2, ColumnCount = 3 };
    enum Role {
        MissingRole = Qt::UserRole + 1, // bool: the entry's file is not there (asked only with MarkMissing)
        PathRole,                       // QString: the entry's path as stored
    };
    // The drag's own type: the dragged rows as decimal numbers separated by commas.
    static constexpr const char* kRowsMimeType = "application/x-quorvista-playlist-rows";

    // settings: where the column captions come from.
    PlaylistModel(const TVXList& list, const TSettingsContext& settings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    // RefillList: the list's entries or their order changed.
    void Refill();
    // The column captions were translated.
    void CaptionsChanged();

    // MARKBAD: whether MissingRole looks at the disk (it does for the painted rows only).
    bool MarkMissing = false;

    // The rows of a drag's data (its own type), empty when it has none.
    static std::vector<int> DraggedRows(const QMimeData& data);

private:
    const TVXList& list_;
    const TSettingsContext& settings_;
    int rows_ = 0;
};

} // namespace qv
