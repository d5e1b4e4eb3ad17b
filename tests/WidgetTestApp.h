// One QApplication for a widget test program (the platform comes from QT_QPA_PLATFORM:
// offscreen under CTest), and the helpers the widget tests share. The application lives until
// the process ends: destroying it leaves the offscreen platform's screen objects behind, which
// the leak checker would report against every test program.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <functional>

namespace qv::test {

class WidgetApp : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "widget_tests";
        static char* argv[] = {name, nullptr};
        static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
        (void)app;
        QApplication::setStyle(QStringLiteral("fusion"));
    }
};

inline bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The widget as it paints now.
inline QImage Snapshot(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace qv::test
