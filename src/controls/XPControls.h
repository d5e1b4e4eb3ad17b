// TRadioGroup: a group box of radio buttons with one chosen item (the settings dialog's
// position, size and OSD-mode groups). Group boxes and tool bars need nothing beyond Qt's own
// QGroupBox and QToolBar: the style draws them themed.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

#include <functional>

namespace qv {

class TRadioGroup : public QGroupBox {
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    // One radio button per text, laid out in Columns columns, filled top to bottom.
    void SetItems(const QStringList& items);
    int Count() const;
    void SetColumns(int columns);
    int Columns() const { return columns_; }

    // The chosen item, -1 for none; an index out of range chooses none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The user chose an item.
    std::function<void(TRadioGroup* sender)> OnClick;

private:
    void Layout();

    QButtonGroup group_;
    QStringList items_;
    int columns_ = 1;
};

} // namespace qv
