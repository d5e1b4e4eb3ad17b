// The other side of the MPRIS tests: a client connection on the test's own bus that calls the
// player's object without blocking the thread the player answers on, records its signals, and
// runs command-line tools (gdbus, playerctl) against that bus.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <vector>

#include "engine/EngineFixtures.h"

namespace qv::test {

inline const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString kRootIface = QStringLiteral("org.mpris.MediaPlayer2");
inline const QString kPlayerIface = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString kPropsIface = QStringLiteral("org.freedesktop.DBus.Properties");

// A map as it arrives inside a variant (still marshalled), or as it is.
inline QVariantMap AsMap(const QVariant& v) {
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

class TBusClient {
public:
    TBusClient(const QDBusConnection& bus, const QString& service) : bus_(bus), service_(service) {}

    // The player answers on this thread: the call is sent, and events run until the reply.
    QDBusMessage Call(const QString& iface, const QString& method, const QVariantList& args = {}) {
        QDBusMessage msg = QDBusMessage::createMethodCall(service_, kMprisPath, iface, method);
        msg.setArguments(args);
        QDBusPendingCall pending = bus_.asyncCall(msg, 20000);
        WaitUntil([&] { return pending.isFinished(); }, 30000);
        return pending.reply();
    }
    QVariant Get(const QString& iface, const QString& property) {
        const QDBusMessage reply = Call(kPropsIface, QStringLiteral("Get"), {iface, property});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return reply.arguments().at(0).value<QDBusVariant>().variant();
    }
    QVariantMap GetAll(const QString& iface) {
        const QDBusMessage reply = Call(kPropsIface, QStringLiteral("GetAll"), {iface});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return AsMap(reply.arguments().at(0));
    }
    QDBusMessage Set(const QString& iface, const QString& property, const QVariant& value) {
        return Call(kPropsIface, QStringLiteral("Set"),
                    {iface, property, QVariant::fromValue(QDBusVariant(value))});
    }

    const QString& Service() const { return service_; }

private:
    QDBusConnection bus_;
    QString service_;
};

// The player's signals as a client receives them.
class TSignalRecorder : public QObject {
    Q_OBJECT
public:
    bool Listen(QDBusConnection& bus, const QString& service) {
        return bus.connect(service, kMprisPath, kPropsIface, QStringLiteral("PropertiesChanged"), this,
                           SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList))) &&
               bus.connect(service, kMprisPath, kPlayerIface, QStringLiteral("Seeked"), this,
                           SLOT(OnSeeked(qlonglong)));
    }

    struct TChange {
        QString iface;
        QVariantMap changed;
    };
    std::vector<TChange> changes;
    std::vector<qlonglong> seeks;

    // The last value reported for a property of the Player interface.
    QVariant LastPlayer(const QString& key) const {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            if (it->iface == kPlayerIface && it->changed.contains(key)) return it->changed.value(key);
        return {};
    }

public slots:
    void OnPropertiesChanged(const QString& iface, const QVariantMap& changed, const QStringList&) {
        changes.push_back({iface, changed});
    }
    void OnSeeked(qlonglong position) { seeks.push_back(position); }
};

struct TToolRun {
    bool finished = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a tool against the bus at address while this thread's events run (the player answers
// on it).
inline TToolRun RunTool(const std::string& address, const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromStdString(address));
    process.setProcessEnvironment(env);
    process.start(program, args);
    TToolRun run;
    if (!process.waitForStarted(10000)) return run;
    run.finished = WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 30000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().trimmed().toStdString();
    run.err = process.readAllStandardError().trimmed().toStdString();
    return run;
}

} // namespace qv::test
