/*
 * Builds the tag page's label and field pairs at run time, one per INFO tag, and connects them to
 * TagEditorLogic, which decides what is read, written and editable. FileChanged clears the fields
 * and, on the tag page, loads the new file's tags; the save button writes them back. The filling_
 * flag separates text set by the page from text the user typed, so only typing enables the save
 * button. Wheel events on the box and on every field are caught and turned into scrolling.
 */
#include "windows/main/TagPane.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "controls/VxPanel.h"
#include "windows/main/MainDialogs.h"

namespace qv {
namespace {

// The wheel moves the box this far per step, as the editor always did.
constexpr int kWheelStep = 10;
// Each label stands above its field; a field and the next label are this far apart.
constexpr int kFieldPitch = 40;

// "ed_genre" gives "lb_genre"; a name without the "ed_" prefix keeps its whole text after "lb_".
QString LabelName(std::string_view fieldName) {
    std::string_view stem = fieldName.substr(fieldName.rfind("ed_") == 0 ? 3 : 0);
    return QStringLiteral("lb_") + QString::fromLatin1(stem.data(), static_cast<int>(stem.size()));
}

} // namespace

TTagPane::TTagPane(const TFormWidgets& widgets, const TPlayerState& state, TagEditorLogic& logic,
                   TMainDialogs& dialogs)
    : w_(widgets), state_(state), logic_(logic), dialogs_(dialogs) {
    BuildFields();
    logic_.History().Load();
    FillHistory();
    // The save button is the only path that writes tags.
    connect(w_.btAviTagSave, &QPushButton::clicked, this, [this] { LoadOrSaveTags(true); });
    // Caught on the viewport, so the wheel scrolls over the empty parts of the box too.
    w_.boxAviTags->viewport()->installEventFilter(this);
    w_.btAviTagSave->setEnabled(false);
    // Set before any file is known; FileChanged updates it.
    w_.tbt_EditTag->setEnabled(logic_.CanTag());
    EnableFields(false);
}

void TTagPane::BuildFields() {
    auto* group = qobject_cast<QVBoxLayout*>(w_.gropAviTag->layout());
    // The save button stands below the scroll box, where it is seen whatever field is in view.
    group->removeWidget(w_.btAviTagSave);
    auto* pages = qobject_cast<QVBoxLayout*>(w_.pnl_List->layout());
    w_.btAviTagSave->setParent(w_.pnl_List);
    // Reparented into pnl_List and placed just after the scroll box.
    pages->insertWidget(pages->indexOf(w_.boxAviTags) + 1, w_.btAviTagSave, 0, Qt::AlignRight);
    // Hidden until ShowTagPane finds an AVI file on the tag page.
    w_.btAviTagSave->setVisible(false);

    group->setSpacing(0);
    int at = 0;
    for (int i = 0; i < kInfoTagCount; ++i) {
        const InfoTagField& f = InfoTagFields()[static_cast<std::size_t>(i)];
        auto* label = new QLabel(w_.gropAviTag);
        label->setObjectName(LabelName(f.fieldName));
        label->setProperty("Tag", i);
        QWidget* field = nullptr;
        if (f.history) {
            auto* box = new QComboBox(w_.gropAviTag);
            box->setEditable(true);
            // NoInsert keeps typed values out of the list; the list changes only through the
            // history after a save.
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setFocusPolicy(Qt::StrongFocus);
            connect(box, &QComboBox::editTextChanged, this, [this] {
                // Text set by the page leaves the button alone; typed text enables it only when
                // the loaded file is editable.
                if (!filling_) w_.btAviTagSave->setEnabled(logic_.Editable());
            });
            field = box;
        } else {
            auto* edit = new QLineEdit(w_.gropAviTag);
            connect(edit, &QLineEdit::textChanged, this, [this] {
                if (!filling_) w_.btAviTagSave->setEnabled(logic_.Editable());
            });
            field = edit;
        }
        field->setObjectName(QString::fromLatin1(f.fieldName.data(), static_cast<int>(f.fieldName.size())));
        field->setProperty("Tag", i);
        // Each field's wheel events come to eventFilter, so a drop-down box never changes its
        // value by the wheel.
        field->installEventFilter(this);
        label->setBuddy(field);
        // With a field 22 pixels high the label gets 18, unless its own text needs more, so with
        // spacing 0 each pair takes about kFieldPitch.
        label->setFixedHeight(std::max(kFieldPitch - field->sizeHint().height(), label->sizeHint().height()));
        // Inserted from position 0, so all pairs come before anything the group already holds.
        group->insertWidget(at++, label);
        group->insertWidget(at++, field);
        labels_[static_cast<std::size_t>(i)] = label;
        fields_[static_cast<std::size_t>(i)] = field;
    }
    ApplyLanguage();
}

void TTagPane::ApplyLanguage() {
    for (int i = 0; i < kInfoTagCount; ++i) {
        const QString text = QString::fromStdString(InfoTagLabel(i)).trimmed();
        labels_[static_cast<std::size_t>(i)]->setText(text);
        fields_[static_cast<std::size_t>(i)]->setAccessibleName(text);
    }
}

QString TTagPane::FieldText(int index) const {
    QWidget* f = Field(index);
    // Every field that is not a QComboBox was built as a QLineEdit in BuildFields.
    if (auto* box = qobject_cast<QComboBox*>(f)) return box->currentText();
    return static_cast<QLineEdit*>(f)->text();
}

void TTagPane::SetFieldText(int index, const QString& text) {
    QWidget* f = Field(index);
    if (auto* box = qobject_cast<QComboBox*>(f))
        box->setEditText(text);
    else
        static_cast<QLineEdit*>(f)->setText(text);
}

void TTagPane::EnableFields(bool on) {
    for (QWidget* f : fields_)
        f->setEnabled(on);
}

void TTagPane::FillHistory() {
    // The old flag is restored rather than cleared, so a call made while filling stays guarded to
    // the end.
    const bool filling = filling_;
    filling_ = true;
    for (int i = 0; i < kInfoTagCount; ++i) {
        auto* box = qobject_cast<QComboBox*>(Field(i));
        if (!box) continue;
        // The typed text is kept across clear(), which would otherwise empty the edit line.
        const QString text = box->currentText();
        box->clear();
        for (const std::string& v : logic_.History().Values(i))
            box->addItem(QString::fromStdString(v));
        box->setEditText(text);
    }
    filling_ = filling;
}

void TTagPane::ScrollBy(int pixels) {
    QScrollBar* bar = w_.boxAviTags->verticalScrollBar();
    bar->setValue(bar->value() + pixels);
}

void TTagPane::FileChanged(const std::string& fileName) {
    // The old file's values are wiped under the flag before the logic moves to the new file.
    filling_ = true;
    for (int i = 0; i < kInfoTagCount; ++i)
        SetFieldText(i, QString());
    filling_ = false;
    logic_.FileChanged(fileName);
    w_.tbt_EditTag->setEnabled(logic_.CanTag());
    // Tags are read only while the tag page is the current tool mode.
    if (state_.ToolMode == tmTagEditor) {
        ShowTagPane();
        LoadOrSaveTags(false);
    }
}

void TTagPane::ToolModeShown(int mode) {
    ShowTagPane();
    // ShowTagPane runs for every mode, so leaving the tag page hides the fields.
    if (mode == tmTagEditor) LoadOrSaveTags(false);
}

void TTagPane::ShowTagPane() {
    const bool shown = logic_.EditorShown();
    // Without the fields the pane's caption tells that the file's kind is not edited here.
    w_.boxAviTags->setVisible(shown);
    w_.gropAviTag->setVisible(shown);
    w_.btAviTagSave->setVisible(shown);
}

void TTagPane::LoadOrSaveTags(bool save) {
    // For a file that is not AVI, or that does not exist, nothing happens and the fields keep
    // their state.
    if (logic_.Kind() != tkAvi || !logic_.CanTag()) return;
    EnableFields(false);
    // Each read or write starts with the fields disabled and the box scrolled to the top.
    w_.boxAviTags->verticalScrollBar()->setValue(0);
    if (!save) {
        const std::optional<TTagLoad> load = logic_.Load();
        // With no load the fields stay disabled.
        if (!load) return;
        if (load->Code != itOk) {
            // On a failed read the fields are not filled, and Load has left the file not editable,
            // so they stay disabled.
            dialogs_.Warn(InfoTagErrorText(load->Code));
        } else {
            filling_ = true;
            for (int i = 0; i < kInfoTagCount; ++i)
                SetFieldText(i, QString::fromStdString(load->Values[static_cast<std::size_t>(i)]));
            filling_ = false;
        }
        EnableFields(logic_.Editable());
        w_.btAviTagSave->setEnabled(false);
        if (w_.boxAviTags->isVisible()) w_.boxAviTags->setFocus();
        return;
    }
    TTagValues values;
    for (int i = 0; i < kInfoTagCount; ++i)
        values[static_cast<std::size_t>(i)] = FieldText(i).toStdString();
    // nullopt means nothing could be written, so no warning is shown.
    const std::optional<int> code = logic_.Save(values);
    if (code && *code != itOk) dialogs_.Warn(InfoTagErrorText(*code));
    EnableFields(logic_.Editable());
    w_.btAviTagSave->setEnabled(false);
    // A successful save has added the values to the history, so the drop-down lists are rebuilt.
    FillHistory();
}

bool TTagPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // The wheel scrolls the box, over a field too (a drop-down box would change its value).
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Any upward turn scrolls 10 pixels up and any downward turn 10 down, however large the
        // delta.
        if (dy != 0) ScrollBy(dy > 0 ? -kWheelStep : kWheelStep);
        // Consumed even with no vertical delta, so no widget below ever sees a wheel event.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
