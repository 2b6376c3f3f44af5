#include "app/HandOff.h"

#include "common/Registry.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QString kSection = QStringLiteral("FilesToOpen");
constexpr const char* kFolderName = "scrivora";
constexpr const char* kSocketName = "handoff.socket";
constexpr int kConnectTimeoutMs = 1000;
constexpr const char kWakeByte[] = "\n";

QString PrivateFolder() {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath() + QStringLiteral("/runtime-") + qEnvironmentVariable("USER");
    return runtime + u'/' + QLatin1String(kFolderName);
}

bool MakePrivate(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QFile::setPermissions(folder, owner)) return false;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid() &&
           !(info.permissions() & others);
}

bool SomeoneListens(const QString& path) {
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(kConnectTimeoutMs);
    probe.abort();
    return connected;
}

}  // namespace

QString HandOffSocketPath() {
    return PrivateFolder() + u'/' + QLatin1String(kSocketName);
}

CFilesToOpenServer::CFilesToOpenServer(std::function<void()> onWake)
    : m_onWake(std::move(onWake)), m_pServer(new QLocalServer(this)) {
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CFilesToOpenServer::OnNewConnection);
}

CFilesToOpenServer::~CFilesToOpenServer() = default;

bool CFilesToOpenServer::Listen() {
    const QString path = HandOffSocketPath();
    if (!MakePrivate(QFileInfo(path).path())) return false;
    // Listening replaces whatever file is at the path, so a live instance's socket is asked first.
    if (QFileInfo::exists(path)) {
        if (SomeoneListens(path)) return false;
        QLocalServer::removeServer(path);
    }
    return m_pServer->listen(path);
}

void CFilesToOpenServer::OnNewConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        const auto wake = [this, socket] {
            socket->deleteLater();
            if (m_onWake) m_onWake();
        };
        if (socket->state() == QLocalSocket::UnconnectedState) {
            wake();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QLocalSocket::disconnected, this, wake);
    }
}

bool HandFileToRunningInstance(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const common::CRegistryManager reg;
    if (!reg.WriteProfileString(kSection, absolute, absolute)) return false;
    reg.Sync();
    QLocalSocket socket;
    socket.connectToServer(HandOffSocketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(kWakeByte, 1);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}
