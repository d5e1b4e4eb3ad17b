// The viewer entries in process, offscreen, on widget trees shaped like Double Commander's: a
// viewer form holding a scroll area whose viewport is the widget the plug-in is handed. For F3
// the form is a window of its own; for the quick view it sits in the main window's panel.
//
// The whole program shares one record and one runtime folder of its own (the library keeps its
// record for the life of the process).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdlib>
#include <sys/stat.h>

#include "TestSupport.h"
#include "WidgetTestApp.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "platform/InstanceRecord.h"
#include "platform/ModulePath.h"
#include "platform/SettingsLocation.h"
#include "plugin/ListerSession.h"

namespace qv::test {

// The viewer form: it records the keys that reach it (the scroll area passes on what it does not
// use, as Double Commander's viewer gets its view-mode keys).
class TViewerForm : public QWidget {
public:
    using QWidget::QWidget;
    QString typed;

protected:
    void keyPressEvent(QKeyEvent* e) override { typed += e->text(); }
};

// A viewer form as Double Commander builds it: form > scroll area > viewport. Like Double
// Commander, tests show an F3 viewer only after ListLoad returned.
struct TFakeViewer {
    TViewerForm* form = nullptr;
    QWidget* viewport = nullptr;

    // A window of its own (F3) when panel is null, else a child of the quick-view panel.
    explicit TFakeViewer(QWidget* panel = nullptr) {
        form = new TViewerForm(panel);
        form->setObjectName(QStringLiteral("TfrmViewer"));
        auto* layout = new QVBoxLayout(form);
        auto* scroll = new QScrollArea(form);
        viewport = new QWidget;
        scroll->setViewport(viewport);
        layout->addWidget(scroll);
        form->resize(400, 300);
        if (panel)
            form->show(); // the panel's viewer is on the screen before its plug-in loads
        else
            form->move(60, 40);
    }
};

class TListerWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static TempDir* world = new TempDir; // lives as long as the library's record
        dir_ = world;
        plugin_ = world->dir("plugin") + "/";
        const std::string run = world->dir("run");
        ::chmod(run.c_str(), 0700);
        for (const char* key : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            ::setenv(key, world->dir("home").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        ::setenv("QV_INSTANCE", ("lister-" + std::to_string(::getpid())).c_str(), 1);
        ::setenv("QV_NULL_AUDIO", "1", 1);
        SetModuleDirOverride(plugin_);
        SetDriveKindProbe([](const std::string&) { return DriveKind::Fixed; });
        LoadSettings();
        // The file manager's main window: shown and active for the whole program (the library
        // takes its hiding for the host's exit).
        if (!main_) {
            main_ = new QWidget;
            main_->setObjectName(QStringLiteral("frmMain"));
            main_->resize(900, 600);
            main_->show();
            QApplication::setActiveWindow(main_);
        }
    }
    static void TearDownTestSuite() { UnlinkInstanceRecord(InstanceRecordName()); }

    TInstanceRecord& Record() { return *SessionRecord(); }
    // Lets queued calls, timers and deferred deletes run for a while.
    static void Run(int ms) {
        WaitFor(
            [] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return false;
            },
            ms);
    }

    // A quick-view panel in the main window (deleted with the test's widgets).
    QWidget* NewPanel() {
        auto* panel = new QWidget(main_);
        panel->setGeometry(450, 0, 450, 600);
        panel->show();
        return panel;
    }

    static inline QWidget* main_ = nullptr;
    static inline TempDir* dir_ = nullptr;
    static inline std::string plugin_;
};

} // namespace qv::test
