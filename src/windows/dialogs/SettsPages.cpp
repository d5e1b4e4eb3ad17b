// The pages of the settings dialog: their controls with the system's names and texts, each bound
// to the model.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/ProductIcon.h"
#include "controls/UiBridge.h"
#include "controls/VxPanel.h"
#include "controls/XPControls.h"
#include "controls/XPThemes.h"
#include "windows/dialogs/QuorvistaSetts.h"
#include "windows/dialogs/SettsWidgets.h"

#ifndef QV_VERSION
// An empty default lets the version label be built when no version is defined, and the label then
// shows only its fixed text.
#define QV_VERSION ""
#endif

namespace qv {
namespace {

// textId 0 gives an untitled box, as the OSD page uses.
QGroupBox* Group(const TSettingsContext& settings, QWidget* parent, const char* name, int textId) {
    auto* box = new QGroupBox(textId ? QString::fromStdString(settings.LangText(textId)) : QString(), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A page with its groups one under the other.
QVBoxLayout* Column(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    // Zero margins, so a page's groups reach the edges of the stacked widget.
    column->setContentsMargins(0, 0, 0, 0);
    return column;
}

TVxPanel* Preview(QWidget* parent, const char* name, const QString& caption) {
    auto* panel = new TVxPanel(parent);
    panel->setObjectName(QLatin1String(name));
    // The caption also serves as the accessible name, so a preview is announced by the text it
    // shows.
    panel->setAccessibleName(caption);
    panel->SetCaption(caption);
    panel->setMinimumHeight(41);
    return panel;
}

void ShowLook(TVxPanel* panel, const TPanelLook& look) {
    panel->setFont(ToQFont(look.Font));
    panel->SetFontColor(FontColor(look.Font));
    // The panel's own palette is handed to ToQColor, which resolves the stored colour against it.
    panel->SetColor(ToQColor(look.Color, panel->palette()));
}

} // namespace

QWidget* TMediaSetts::BuildWindowPage() {
    auto* page = new QWidget;
    auto* column = Column(page);
    // Position radio group: title from text 8100, items from 8101 to 8103. The size group below
    // follows the same pattern from 8110.
    column->addWidget(Radio(
        page, "grPosition", 8100, [this] { return model_.Position(); },
        [this](int i) { model_.SetPosition(i); }));
    column->addWidget(Radio(
        page, "grSize", 8110, [this] { return model_.Size(); }, [this](int i) { model_.SetSize(i); }));
    column->addWidget(Check(
        page, "chckVideoSize", 8006, [this] { return model_.VideoSize(); },
        [this](bool on) { model_.SetVideoSize(on); }));
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildOsdPage() {
    auto* page = new QWidget;
    auto* column = Column(page);
    column->addWidget(Radio(
        page, "grOSDMode", 8050, [this] { return model_.OsdMode(); },
        [this](int i) { model_.SetOsdMode(i); }));
    // The grid below holds one row per OSD look, n = 0, 1 and 2, and each n is the index passed to
    // model_.Osd and its setters.
    auto* box = Group(settings_, page, "boxOSD", 0);
    auto* grid = new QGridLayout(box);
    struct Row {
        const char *preview, *font, *color, *edging;
        QString caption;
    };
    // The row order is the look index n: position, event, then file information.
    const Row rows[3] = {
        {"dispOSDPos", "btOSD_PosFont", "btOSD_PosEdgingClr", "chkOSD_PosEdging", QStringLiteral("0:00:00")},
        {"dispOSDEvent", "btOSD_EventFont", "btOSD_EventEdgingClr", "chkOSD_EventEdging", Text(8700)},
        {"dispOSDInfos", "btOSD_InfosFont", "btOSD_InfosEdgingClr", "chkOSD_InfosEdging", Text(8057)},
    };
    for (int n = 0; n < 3; ++n) {
        const Row& r = rows[n];
        TVxPanel* preview = Preview(box, r.preview, r.caption);
        preview->SetColor(Qt::black);
        // The preview reads model_.Osd(n) only when painting, so the update() in the sync closure
        // is what makes a model change visible.
        preview->OnPaint = [this, n](TVxPanel* sender, QPainter& canvas, bool& proced) {
            PaintOsdPreview(*sender, canvas, model_.Osd(n), proced);
        };
        osdPreviews_[static_cast<std::size_t>(n)] = preview;
        auto* font = Button(box, r.font, Text(8004), [this, n] {
            ChooseFont(model_.Osd(n).Font, [this, n](const TFontDesc& f) { model_.SetOsdFont(n, f); });
        });
        auto* color = Button(box, r.color, Text(8056), [this, n] {
            ChooseColor(model_.Osd(n).Style.SideColor, [this, n](TColor c) { model_.SetOsdSideColor(n, c); });
        });
        auto* edging = Check(
            box, r.edging, 8055, [this, n] { return model_.Osd(n).Edging(); },
            [this, n](bool on) { model_.SetOsdEdging(n, on); }, [this] { return model_.OsdEnabled(); });
        grid->addWidget(preview, n, 0);
        grid->addWidget(font, n, 1);
        grid->addWidget(color, n, 2);
        grid->addWidget(edging, n, 3);
        // On each Sync the font and colour buttons follow OsdEnabled. Only the third preview is
        // disabled with them; the first two stay enabled and are just repainted.
        OnSync([this, n, preview, font, color] {
            const bool on = model_.OsdEnabled();
            font->setEnabled(on);
            color->setEnabled(on);
            if (n == 2) preview->setEnabled(on);
            preview->update();
        });
        // The file information's look is kept as it is stored, but not offered.
        if (n == 2)
            for (QWidget* w : std::initializer_list<QWidget*>{preview, font, color, edging})
                w->setVisible(false);
    }
    // Column 0 takes the spare width, so the previews widen while the buttons keep their size.
    grid->setColumnStretch(0, 1);
    column->addWidget(box);
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildListPage() {
    auto* page = new QWidget;
    auto* box = Group(settings_, page, "boxPlayList", 8300);
    auto* v = new QVBoxLayout(box);
    // Shared by the two boxes that depend on it, so both grey out together whenever MultyEnabled
    // turns false.
    const auto multy = [this] { return model_.MultyEnabled(); };
    v->addWidget(Check(
        box, "chkPLPlayOnStart", 8301, [this] { return model_.PlayOnStart(); },
        [this](bool on) { model_.SetPlayOnStart(on); }));
    v->addWidget(Check(
        box, "chkPLMulty", 8302, [this] { return model_.Multy(); }, [this](bool on) { model_.SetMulty(on); },
        multy));
    v->addWidget(Check(
        box, "chkPLClearOnMulty", 8303, [this] { return model_.ClearOnMulty(); },
        [this](bool on) { model_.SetClearOnMulty(on); }, multy));
    v->addWidget(Check(
        box, "chkMarkedBad", 8304, [this] { return model_.MarkedBad(); },
        [this](bool on) { model_.SetMarkedBad(on); }));
    auto* column = Column(page);
    column->addWidget(box);
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildListViewPage() {
    auto* page = new QWidget;
    auto* box = Group(settings_, page, "boxListView", 8003);
    // Grid rows: 0 holds the three column font buttons, 1 the sample list across all three
    // columns, 2 the column colour buttons, 3 the list colour button under column 2, rows 4 to 5
    // and 6 to 7 the display and title previews, each with its font and colour buttons beside it.
    auto* grid = new QGridLayout(box);
    const char* fontNames[3] = {"btFnt_Title1", "btFnt_Path1", "btFnt_Time1"};
    const char* bkgNames[3] = {"btBkg1", "btBkg2", "btBkg3"};
    sampleList_ = new TSampleListBox(box);
    sampleList_->setObjectName(QStringLiteral("SamplListBox"));
    sampleList_->setAccessibleName(Text(1300));
    for (int c = 0; c < 3; ++c) {
        auto* font = Button(box, fontNames[c], Text(8004), [this, c] {
            ChooseFont(model_.ListFont(c), [this, c](const TFontDesc& f) { model_.SetListFont(c, f); });
        });
        auto* bkg = Button(box, bkgNames[c], Text(8005), [this, c] {
            ChooseColor(model_.ListStyle(c).BkColor,
                        [this, c](TColor color) { model_.SetListColumnColor(c, color); });
        });
        grid->addWidget(font, 0, c);
        grid->addWidget(bkg, 2, c);
        // The first and third font buttons are kept because the sample list measures its columns
        // from them.
        if (c == 0) titleFontButton_ = font;
        if (c == 2) timeFontButton_ = font;
    }
    grid->addWidget(sampleList_, 1, 0, 1, 3);
    grid->addWidget(
        Button(box, "btBkg", Text(8005),
               [this] { ChooseColor(model_.ListColor(), [this](TColor c) { model_.SetListColor(c); }); }),
        3, 2);
    // The preview's columns follow the buttons above them.
    sampleList_->Columns = [this](int& column2, int& column3) {
        // Read whenever the sample list asks, after layout: e.g. a title button 120 pixels wide
        // and a time button at x 260 with the list at x 10 give column2 = 120 and column3 = 250.
        column2 = titleFontButton_->width();
        column3 = timeFontButton_->x() - sampleList_->x();
    };

    displayPreview_ = Preview(box, "sDisplayPanel", QStringLiteral("0:00:00"));
    // Painting is left to PaintDisplayPreview; the panel's font and colours come from the sync
    // closure below.
    displayPreview_->OnPaint = [](TVxPanel* sender, QPainter& canvas, bool& proced) {
        PaintDisplayPreview(*sender, canvas, proced);
    };
    titlePreview_ = Preview(box, "a_pnl_Title", QStringLiteral("FILE INFORMATION"));
    titlePreview_->OnPaint = [](TVxPanel* sender, QPainter& canvas, bool& proced) {
        PaintTitlePreview(*sender, canvas, proced);
    };
    grid->addWidget(displayPreview_, 4, 0, 2, 2);
    grid->addWidget(Button(box, "btDisplay", Text(8010),
                           [this] {
                               ChooseFont(model_.Display().Font,
                                          [this](const TFontDesc& f) { model_.SetDisplayFont(f); });
                           }),
                    4, 2);
    grid->addWidget(Button(box, "btDisplayBkg", Text(8005),
                           [this] {
                               ChooseColor(model_.Display().Color,
                                           [this](TColor c) { model_.SetDisplayColor(c); });
                           }),
                    5, 2);
    grid->addWidget(titlePreview_, 6, 0, 2, 2);
    grid->addWidget(Button(box, "btInfoStr", Text(8004),
                           [this] {
                               ChooseFont(model_.Title().Font,
                                          [this](const TFontDesc& f) { model_.SetTitleFont(f); });
                           }),
                    6, 2);
    grid->addWidget(
        Button(box, "btInfoStrBkg", Text(8005),
               [this] { ChooseColor(model_.Title().Color, [this](TColor c) { model_.SetTitleColor(c); }); }),
        7, 2);

    // One closure refreshes the whole look: the three column styles and the list colour go to the
    // sample list together, then both previews get their font, font colour and background from the
    // model.
    OnSync([this] {
        TSampleListLook look;
        for (int c = 0; c < 3; ++c)
            look.Styles[static_cast<std::size_t>(c)] = model_.ListStyle(c);
        look.ListColor = model_.ListColor();
        sampleList_->SetLook(look);
        ShowLook(displayPreview_, model_.Display());
        ShowLook(titlePreview_, model_.Title());
    });
    auto* column = Column(page);
    column->addWidget(box);
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildRemotePage() {
    auto* page = new QWidget;
    auto* box = Group(settings_, page, "boxRemote", 8201);
    auto* v = new QVBoxLayout(box);
    // The remote page has one option; the column's stretch keeps it at the top of the page.
    v->addWidget(Check(
        box, "chkDravScale", 8204, [this] { return model_.TimeScale(); },
        [this](bool on) { model_.SetTimeScale(on); }));
    auto* column = Column(page);
    column->addWidget(box);
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildKeyboardPage() {
    auto* page = new QWidget;
    auto* box = Group(settings_, page, "boxKeyboard", 8203);
    auto* grid = new QGridLayout(box);
    auto* sysCheck = new QLabel(Text(8011), box);
    sysCheck->setObjectName(QStringLiteral("lbSysCheck"));
    // The tooltip is set only when the environment supplies a note; with an empty note the label
    // has none.
    if (!model_.Environment().HotKeysNote.empty())
        sysCheck->setToolTip(QString::fromStdString(model_.Environment().HotKeysNote));

    keyList_ = new QTreeWidget(box);
    keyList_->setObjectName(QStringLiteral("KeyList"));
    keyList_->setAccessibleName(Text(8202));
    keyList_->setColumnCount(2);
    keyList_->setHeaderHidden(true);
    keyList_->setRootIsDecorated(false);
    keyList_->header()->setStretchLastSection(true);
    keyList_->setColumnWidth(0, 200);
    QFont bold = keyList_->font();
    bold.setBold(true);
    // One row per hot-key line, kLineCount in all. The row index equals the model's line index,
    // which every handler below relies on through indexOfTopLevelItem. Column 0 holds the line's
    // text and its checkbox, and column 1 shows the key in bold.
    for (int line = 0; line < THotKeyEdit::kLineCount; ++line) {
        auto* item = new QTreeWidgetItem(keyList_, {Text(model_.HotKeys().Line(line).Code), QString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setFont(1, bold);
    }

    keyField_ = new TKeyField(box);
    keyField_->setObjectName(QStringLiteral("edKey"));
    keyField_->setAccessibleName(Text(8203));
    auto* clear = Button(box, "btKeyClear", Text(8007), [this] { model_.HotKeys().Clear(); });
    auto* deflt = Button(box, "btKeyDefault", Text(8008), [this] { model_.HotKeys().Default(); });
    auto* set = Button(box, "btKeySet", Text(8009), [this] { model_.HotKeys().Set(); });
    // The three actions change only the model, so each button gets a second connection that runs
    // Sync after its click handler, the one connected first inside Button.
    for (QPushButton* b : {clear, deflt, set})
        QObject::connect(b, &QPushButton::clicked, this, [this] { Sync(); });

    QObject::connect(keyList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Guarded by syncing_ like the other handlers. A user's move by mouse or keyboard selects
        // the line in the model and refreshes the field and buttons.
        if (syncing_ || !item) return;
        model_.HotKeys().Select(keyList_->indexOfTopLevelItem(item));
        Sync();
    });
    // Selects and activates the line, then focuses the key field so that the next key press is
    // captured for it.
    QObject::connect(keyList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        model_.HotKeys().Select(keyList_->indexOfTopLevelItem(item));
        model_.HotKeys().Activate();
        Sync();
        keyField_->setFocus();
    });
    QObject::connect(keyList_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // The sync closure's setText and setCheckState also raise itemChanged, hence the syncing_
        // guard; changes in column 1 are key text, not the checkbox.
        if (syncing_ || column != 0) return;
        const int line = keyList_->indexOfTopLevelItem(item);
        const bool on = item->checkState(0) == Qt::Checked;
        // The model is told only when the box differs from the line's current SystemKey state, so
        // a repeated signal with the same state changes nothing.
        if (on != (model_.HotKeys().Line(line).SystemKey != 0)) model_.HotKeys().SetSystemKey(line, on);
        Sync();
    });
    keyField_->OnKey = [this](const TVirtualKey& key) {
        // Key and Shift state go to the model, which decides what the field and the line now hold;
        // Sync then shows the result.
        model_.HotKeys().KeyPressed(key.Key, key.Shift);
        Sync();
    };

    // On every Sync, rewrites each row's key text and check state, the field's text and active
    // state, and whether each of the three buttons is enabled.
    OnSync([this, clear, deflt, set] {
        const THotKeyEdit& keys = model_.HotKeys();
        for (int line = 0; line < THotKeyEdit::kLineCount; ++line) {
            QTreeWidgetItem* item = keyList_->topLevelItem(line);
            item->setText(1, QString::fromStdString(keys.LineKeyText(line)));
            item->setCheckState(0, keys.Line(line).SystemKey ? Qt::Checked : Qt::Unchecked);
        }
        keyField_->setText(QString::fromStdString(keys.FieldText()));
        keyField_->SetActive(keys.FieldActive());
        clear->setEnabled(keys.ClearEnabled());
        deflt->setEnabled(keys.DefaultEnabled());
        set->setEnabled(keys.SetEnabled());
    });

    grid->addWidget(sysCheck, 0, 0, 1, 4);
    grid->addWidget(keyList_, 1, 0, 1, 4);
    grid->addWidget(keyField_, 2, 0);
    grid->addWidget(clear, 2, 1);
    grid->addWidget(deflt, 2, 2);
    grid->addWidget(set, 2, 3);
    // Column 0 holds the key field, which takes the spare width while the buttons keep their size.
    grid->setColumnStretch(0, 1);
    auto* column = Column(page);
    // No stretch is added, so the keyboard group fills the page's height and the key list grows
    // with the dialog.
    column->addWidget(box);
    return page;
}

QWidget* TMediaSetts::BuildSystemPage() {
    auto* page = new QWidget;
    auto* column = Column(page);
    // An empty titled group that fills the whole page through stretch 1.
    column->addWidget(Group(settings_, page, "boxSystem", 8501), 1);
    return page;
}

QWidget* TMediaSetts::BuildInfosPage() {
    auto* page = new QWidget;
    auto* box = Group(settings_, page, "boxInformation", 8551);
    auto* grid = new QGridLayout(box);
    struct Mask {
        const char *label, *edit, *button;
        int textId;
        std::function<const std::string&()> get;
        std::function<void(std::string_view)> set;
    };
    // Each mask pairs its label, field and plus button names with its text id and model accessors.
    // Layout per mask: the label across both columns, then the field and its plus button on the
    // next row. row grows by two per mask, so after both masks it is 4 and the check box lands on
    // row 4.
    const Mask masks[2] = {
        {"lbTrayInfo", "edTrayInfo", "btEdMask1", 8552,
         [this]() -> const std::string& { return model_.TrayMask(); },
         [this](std::string_view t) { model_.SetTrayMask(t); }},
        {"lbClipInfo", "edClipInfo", "btEdMask2", 8553,
         [this]() -> const std::string& { return model_.ClipMask(); },
         [this](std::string_view t) { model_.SetClipMask(t); }},
    };
    int row = 0;
    for (const Mask& m : masks) {
        auto* label = new QLabel(Text(m.textId), box);
        label->setObjectName(QLatin1String(m.label));
        auto* edit = new TMaskEdit(box);
        edit->setObjectName(QLatin1String(m.edit));
        edit->setAccessibleName(Text(m.textId));
        label->setBuddy(edit);
        // A typed change writes the field's whole text to the model and then resyncs.
        edit->OnEdit = [this, edit, set = m.set] {
            set(edit->text().toStdString());
            Sync();
        };
        // Button gets an empty click because the popup needs the button itself, which does not
        // exist yet when Button's lambda is built, so the popup is connected separately.
        auto* plus = Button(box, m.button, QStringLiteral("+"), [] {});
        QObject::connect(plus, &QPushButton::clicked, this,
                         [this, plus, edit] { PopupMaskMenu(plus, edit); });
        OnSync([edit, get = m.get] {
            const QString text = QString::fromStdString(get());
            // setText is skipped when the text already matches, so the Sync that follows the
            // user's own typing does not move the cursor to the end.
            if (edit->text() != text) edit->setText(text);
        });
        grid->addWidget(label, row++, 0, 1, 2);
        grid->addWidget(edit, row, 0);
        grid->addWidget(plus, row++, 1);
    }
    grid->addWidget(Check(
                        box, "chkClipNoCap", 8554, [this] { return model_.ClipNoCaption(); },
                        [this](bool on) { model_.SetClipNoCaption(on); }),
                    row, 0, 1, 2);
    auto* column = Column(page);
    column->addWidget(box);
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildSoundPage() {
    auto* page = new QWidget;
    auto* devices = Group(settings_, page, "boxDevices", 8606);
    auto* grid = new QGridLayout(devices);
    struct Device {
        const char *label, *combo;
        int textId;
        // A reference into the model's environment, which the model holds for the dialog's whole
        // life, so the names are not copied.
        const std::vector<std::string>& names;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    const TSettsEnvironment& env = model_.Environment();
    const Device lists[2] = {
        {"lbAudioDevices", "boxAudioDevices", 8607, env.AudioDevices, [this] { return model_.AudioDevice(); },
         [this](int i) { model_.SetAudioDevice(i); }},
        {"lbMidiDevices", "boxMidiDevices", 8608, env.MidiDevices, [this] { return model_.MidiDevice(); },
         [this](int i) { model_.SetMidiDevice(i); }},
    };
    int row = 0;
    for (const Device& d : lists) {
        auto* label = new QLabel(Text(d.textId), devices);
        label->setObjectName(QLatin1String(d.label));
        auto* combo = new QComboBox(devices);
        combo->setObjectName(QLatin1String(d.combo));
        combo->setAccessibleName(Text(d.textId));
        label->setBuddy(combo);
        for (const std::string& name : d.names)
            combo->addItem(QString::fromStdString(name));
        // activated is emitted only for a user's choice, not for setCurrentIndex in the sync
        // closure, so this handler needs no syncing_ test.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, set = d.set](int i) {
            set(i);
            Sync();
        });
        // If the model returns -1, the combo shows no selection.
        OnSync([combo, get = d.get] { combo->setCurrentIndex(get()); });
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row++, 1);
    }
    grid->setColumnStretch(1, 1);

    auto* sound = Group(settings_, page, "boxSound", 8601);
    auto* v = new QVBoxLayout(sound);
    // Three fade options, bound one to one to the model; none has an enabled rule.
    v->addWidget(Check(
        sound, "chkSeekFade", 8605, [this] { return model_.SeekFade(); },
        [this](bool on) { model_.SetSeekFade(on); }));
    v->addWidget(Check(
        sound, "chkFadeIn", 8603, [this] { return model_.FadeIn(); },
        [this](bool on) { model_.SetFadeIn(on); }));
    v->addWidget(Check(
        sound, "chkFadeOut", 8604, [this] { return model_.FadeOut(); },
        [this](bool on) { model_.SetFadeOut(on); }));
    auto* column = Column(page);
    column->addWidget(devices);
    column->addWidget(sound);
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildEventsPage() {
    auto* page = new QWidget;
    auto* infos = Group(settings_, page, "boxInfos", 3500);
    auto* v = new QVBoxLayout(infos);
    v->addWidget(Check(
        infos, "chkInfoStart", 8703, [this] { return model_.InfoStart(); },
        [this](bool on) { model_.SetInfoStart(on); }));
    v->addWidget(Check(
        infos, "chkInfoFast", 8704, [this] { return model_.InfoFast(); },
        [this](bool on) { model_.SetInfoFast(on); }));
    v->addWidget(Check(
        infos, "chkInfoFastNet", 8705, [this] { return model_.InfoFastNet(); },
        [this](bool on) { model_.SetInfoFastNet(on); }));
    // The base option is greyed out whenever InfoBaseEnabled reports false; the other three
    // information options are always enabled.
    v->addWidget(Check(
        infos, "chkInfoBase", 8711, [this] { return model_.InfoBase(); },
        [this](bool on) { model_.SetInfoBase(on); }, [this] { return model_.InfoBaseEnabled(); }));

    auto* app = Group(settings_, page, "boxAppEvent", 8706);
    auto* w = new QVBoxLayout(app);
    // Restore on exit is greyed out whenever RestoreOnExitEnabled reports false.
    w->addWidget(Check(
        app, "chkRestoreOnExit", 8707, [this] { return model_.RestoreOnExit(); },
        [this](bool on) { model_.SetRestoreOnExit(on); }, [this] { return model_.RestoreOnExitEnabled(); }));
    w->addWidget(Check(
        app, "chkQuiqClose", 8708, [this] { return model_.QuiqClose(); },
        [this](bool on) { model_.SetQuiqClose(on); }));
    w->addWidget(Check(
        app, "chkBeep", 8709, [this] { return model_.Beep(); }, [this](bool on) { model_.SetBeep(on); }));
    w->addWidget(Check(
        app, "chkMinTray", 8710, [this] { return model_.MinTray(); },
        [this](bool on) { model_.SetMinTray(on); }));
    auto* column = Column(page);
    column->addWidget(infos);
    column->addWidget(app);
    column->addStretch(1);
    return page;
}

QWidget* TMediaSetts::BuildSysEventsPage() {
    auto* page = new QWidget;
    auto* column = Column(page);
    // An empty titled group that fills the whole page through stretch 1.
    column->addWidget(Group(settings_, page, "boxSysEvents", 8702), 1);
    return page;
}

QWidget* TMediaSetts::BuildAboutPage() {
    auto* page = new QWidget;
    auto* panel = new TVxPanel(page);
    panel->setObjectName(QStringLiteral("pnlAbout"));
    panel->OnPaint = [](TVxPanel* sender, QPainter& canvas, bool& proced) {
        // proced is set to false only when the toolbar theme element was drawn over the whole
        // panel; otherwise it keeps the value the panel gave it.
        if (DrawThemeElement(canvas, sender, TThemeClass::Toolbar, 2, 6, sender->rect())) proced = false;
    };
    auto* v = new QVBoxLayout(panel);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("imgAbout"));
    picture->setPixmap(QPixmap::fromImage(ProductIconPicture(48)));
    auto* version = new QLabel(QStringLiteral("Quorvista " QV_VERSION), panel);
    version->setObjectName(QStringLiteral("lbVer"));
    auto* forHost = new QLabel(QStringLiteral("for Double Commander"), panel);
    forHost->setObjectName(QStringLiteral("lbFor"));
    // The host line (lbFor) is built in every case but shown only when the model's ShowFor is
    // true.
    forHost->setVisible(model_.ShowFor());
    auto* maker = new QLabel(QStringLiteral("Palverton"), panel);
    maker->setObjectName(QStringLiteral("lbMaker"));
    // All four labels are centred and stacked, and the stretch below keeps them at the top of the
    // panel.
    for (QLabel* label : {picture, version, forHost, maker}) {
        label->setAlignment(Qt::AlignCenter);
        v->addWidget(label);
    }
    v->addStretch(1);
    auto* column = Column(page);
    column->addWidget(panel, 1);
    return page;
}

} // namespace qv
