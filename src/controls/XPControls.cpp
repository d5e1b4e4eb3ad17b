/*
 * Keeps the item texts and rebuilds every radio button from them whenever the items or the column
 * count change. The chosen index is kept wherever it still exists. The QButtonGroup gives each
 * button its item index as id, so the chosen item is the checked id.
 */
#include "controls/XPControls.h"

#include <QGridLayout>
#include <QRadioButton>

namespace qv {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    setLayout(new QGridLayout);
    // idClicked comes from user clicks, not from setChecked, so SetItemIndex does not raise
    // OnClick.
    QObject::connect(&group_, &QButtonGroup::idClicked, [this](int) {
        if (OnClick) OnClick(this);
    });
}

void TRadioGroup::SetItems(const QStringList& items) {
    items_ = items;
    Layout();
}

int TRadioGroup::Count() const {
    return static_cast<int>(items_.size());
}

void TRadioGroup::SetColumns(int columns) {
    // At least one column, which keeps the row count's division defined.
    columns_ = std::max(1, columns);
    Layout();
}

void TRadioGroup::Layout() {
    const int chosen = ItemIndex();
    for (QAbstractButton* b : group_.buttons()) {
        group_.removeButton(b);
        delete b;
    }
    auto* grid = static_cast<QGridLayout*>(layout());
    const int count = Count();
    // Column-major: 5 items in 2 columns give 3 rows, items 0-2 in column 0 and 3-4 in column 1.
    const int rows = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(items_[i], this);
        button->setObjectName(QStringLiteral("item%1").arg(i));
        group_.addButton(button, i);
        grid->addWidget(button, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // An index beyond the new count chooses none.
    SetItemIndex(chosen);
}

int TRadioGroup::ItemIndex() const {
    return group_.checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* b = group_.button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its checked button by itself.
    group_.setExclusive(false);
    for (QAbstractButton* b : group_.buttons())
        b->setChecked(false);
    group_.setExclusive(true);
}

} // namespace qv
