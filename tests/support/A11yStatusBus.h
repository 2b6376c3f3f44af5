#pragma once
// A session bus of the test's own with the accessibility status on it, as the desktop's accessibility
// bus launcher keeps it: org.a11y.Status (ScreenReaderEnabled, IsEnabled) on org.a11y.Bus at
// /org/a11y/bus, each change announced with PropertiesChanged. The bus starts no service of the
// system's, so nothing outside the test answers or hears.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>

namespace testsupport {

class CA11yStatusBus {
public:
    static constexpr const char* kService = "org.a11y.Bus";
    static constexpr const char* kPath = "/org/a11y/bus";
    static constexpr const char* kStatus = "org.a11y.Status";

    // Starts the bus; Address() is empty when no dbus-daemon could run.
    CA11yStatusBus() {
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                  "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>")
                       .arg(m_folder.path())
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000)) return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~CA11yStatusBus() {
        Withdraw();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
        }
    }
    CA11yStatusBus(const CA11yStatusBus&) = delete;
    CA11yStatusBus& operator=(const CA11yStatusBus&) = delete;

    QString Address() const { return m_address; }

    // Puts the status service on the bus, with the values given.
    bool Serve(bool screenReader, bool enabled) {
        m_status.values = {{QStringLiteral("ScreenReaderEnabled"), screenReader},
                           {QStringLiteral("IsEnabled"), enabled}};
        QDBusConnection bus = Connection();
        return bus.registerVirtualObject(QString::fromLatin1(kPath), &m_status) &&
               bus.registerService(QString::fromLatin1(kService));
    }
    // Changes one value of the status and announces it, as the launcher does.
    void Set(const QString& property, bool value) {
        m_status.values[property] = value;
        Announce(Connection(), {{property, value}});
    }
    // Takes the service off the bus, as when the launcher ends.
    void Withdraw() {
        if (m_connectionName.isEmpty()) return;
        QDBusConnection bus = Connection();
        bus.unregisterService(QString::fromLatin1(kService));
        bus.unregisterObject(QString::fromLatin1(kPath));
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_connectionName.clear();
    }
    // Another program on the bus announcing a change of the status from the same path.
    void AnnounceFromAnotherSender(const QString& property, bool value) {
        const QString name = QStringLiteral("a11y-status-impostor");
        Announce(QDBusConnection::connectToBus(m_address, name), {{property, value}});
        QDBusConnection::disconnectFromBus(name);
    }

private:
    // Answers the properties interface for the status.
    class CStatus : public QDBusVirtualObject {
    public:
        QVariantMap values;
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
            if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties")) return false;
            const QList<QVariant> arguments = message.arguments();
            if (message.member() == QLatin1String("GetAll") && arguments.value(0).toString() == kStatus)
                return connection.send(message.createReply(QVariant(values)));
            if (message.member() == QLatin1String("Get") && arguments.value(0).toString() == kStatus)
                return connection.send(message.createReply(
                    QVariant::fromValue(QDBusVariant(values.value(arguments.value(1).toString())))));
            return connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
    };

    QDBusConnection Connection() {
        if (m_connectionName.isEmpty()) {
            m_connectionName = QStringLiteral("a11y-status-service");
            QDBusConnection::connectToBus(m_address, m_connectionName);
        }
        return QDBusConnection(m_connectionName);
    }
    static void Announce(QDBusConnection bus, const QVariantMap& changed) {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QString::fromLatin1(kStatus) << changed << QStringList();
        bus.send(signal);
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
    CStatus m_status;
};

}  // namespace testsupport
