#include "platform/ScreenReader.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QPointer>

namespace platform {
namespace {
const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kChanged = QStringLiteral("PropertiesChanged");
const char* const kChangedSlot = SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList));

// Platforms that draw nowhere have no bridge to assistive technology.
bool HasBridge() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

// A bus followed: its connection, the signal subscription on it and the watch for the status service.
struct CScreenReader::Bus {
    Bus(const QDBusConnection& bus, QString name, QObject* receiver)
        : connection(bus), ownName(std::move(name)), receiver(receiver) {}
    ~Bus() {
        watcher.reset();
        connection.disconnect(kService, kPath, kProperties, kChanged, receiver, kChangedSlot);
        if (!ownName.isEmpty()) QDBusConnection::disconnectFromBus(ownName);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    QDBusConnection connection;
    // The name of a connection of our own, closed when the bus is left; empty for the session bus.
    QString ownName;
    QObject* receiver;
    std::unique_ptr<QDBusServiceWatcher> watcher;
};

CScreenReader& CScreenReader::Instance() {
    static QPointer<CScreenReader> instance;
    if (!instance) {
        instance = new CScreenReader(QCoreApplication::instance());
        if (HasBridge())
            instance->Watch(std::make_unique<Bus>(QDBusConnection::sessionBus(), QString(), instance));
        else
            instance->Update();
    }
    return *instance;
}

CScreenReader::CScreenReader(QObject* parent) : QObject(parent) {
    QAccessible::installActivationObserver(this);
}

CScreenReader::~CScreenReader() {
    QAccessible::removeActivationObserver(this);
}

void CScreenReader::Follow(const QString& busAddress) {
    if (busAddress.isEmpty()) {
        Watch(nullptr);
        return;
    }
    static unsigned connections = 0;
    const QString name = QStringLiteral("scrivora-screen-reader-%1").arg(++connections);
    Watch(std::make_unique<Bus>(QDBusConnection::connectToBus(busAddress, name), name, this));
}

void CScreenReader::Watch(std::unique_ptr<Bus> bus) {
    ++m_generation;
    m_bus.reset();
    m_screenReader.reset();
    if (bus && bus->connection.isConnected()) {
        m_bus = std::move(bus);
        // Nothing is spent until the status says a screen reader is on. Naming the service lets
        // through only what its owner sends.
        m_screenReader = false;
        m_bus->connection.connect(kService, kPath, kProperties, kChanged, this, kChangedSlot);
        m_bus->watcher = std::make_unique<QDBusServiceWatcher>(
            kService, m_bus->connection,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
        connect(m_bus->watcher.get(), &QDBusServiceWatcher::serviceRegistered, this, &CScreenReader::Read);
        connect(m_bus->watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            m_screenReader.reset();
            Update();
        });
        Read();
    }
    Update();
}

void CScreenReader::Read() {
    if (!m_bus) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
    call << kStatus;
    // Asking starts nothing: the accessibility bus is there or Qt has nothing to connect to either.
    call.setAutoStartService(false);
    auto* reply = new QDBusPendingCallWatcher(m_bus->connection.asyncCall(call), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply, generation = m_generation] {
        reply->deleteLater();
        if (generation != m_generation) return;
        const QDBusPendingReply<QVariantMap> properties = *reply;
        if (properties.isError()) {
            // No status service: Qt connects to no accessibility bus either.
            m_screenReader.reset();
        } else {
            m_screenReader = false;
            Take(properties.value());
        }
        Update();
    });
}

void CScreenReader::OnPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                        const QStringList& invalidated) {
    if (interface != kStatus) return;
    if (!m_screenReader) m_screenReader = false;
    Take(changed);
    if (!invalidated.isEmpty()) Read();
    Update();
}

void CScreenReader::Take(const QVariantMap& properties) {
    // IsEnabled is left on by the bus launcher once a screen reader has run, and says nothing of
    // whether one runs now.
    if (const auto it = properties.find(QStringLiteral("ScreenReaderEnabled")); it != properties.end())
        m_screenReader = it->toBool();
}

void CScreenReader::accessibilityActiveChanged(bool active) {
    m_accessible = active;
    Update();
}

// Qt must be able to pass events on, and the bus, where it says anything, must say a reader is on.
void CScreenReader::Update() {
    const bool on = m_accessible && m_screenReader.value_or(true);
    if (on == m_on) return;
    m_on = on;
    emit Changed(on);
}

}  // namespace platform
