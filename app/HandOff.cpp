#include "app/HandOff.h"

#include "app/HandOffFolder.h"
#include "common/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

const QString kSection = QStringLiteral("FilesToOpen");
constexpr const char* kSocketName = "handoff.socket";
constexpr const char* kLockName = "instance.lock";
constexpr const char* kRequestLockName = "requests.lock";
constexpr mode_t kLockMode = 0600;
constexpr int kConnectTimeoutMs = 1000;
constexpr auto kStartWait = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(50);
constexpr const char kWakeByte[] = "\n";

// Whether the process at the other end of a local socket runs as this user.
bool IsOwnPeer(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

// Opens a lock file in the folder: the user's own, never through a link. -1 on failure.
int OpenLockFile(const CHandOffFolder& folder, const char* name) {
    const int fd =
        ::openat(folder.Descriptor(), name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, kLockMode);
    struct stat status {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Held while a process reads and rewrites "FilesToOpen". The settings file notices another
// process's change only by the file's size and time in milliseconds, so an addition and a deletion
// of equal length within one millisecond would go unseen: one request lost, another read twice.
// Under this lock each side reads the file afresh before it writes.
class CRequestLock {
public:
    CRequestLock() {
        if (const std::unique_ptr<CHandOffFolder> folder = CHandOffFolder::Open())
            m_fd = OpenLockFile(*folder, kRequestLockName);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~CRequestLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CRequestLock(const CRequestLock&) = delete;
    CRequestLock& operator=(const CRequestLock&) = delete;

private:
    int m_fd = -1;
};

// A value name of its own for every request.
bool WriteRequest(const QString& path) {
    const CRequestLock lock;
    const common::CRegistryManager reg;
    reg.Sync();
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!reg.WriteProfileString(kSection, name, QFileInfo(path).absoluteFilePath())) return false;
    if (reg.Sync()) return true;
    // Not on disk: it must not turn up later, when this start has opened the file itself.
    reg.DeleteValue(kSection, name);
    return false;
}

}  // namespace

QString HandOffSocketPath() {
    const QString folder = HandOffFolderPath();
    return folder.isEmpty() ? QString() : folder + u'/' + QLatin1String(kSocketName);
}

CFilesToOpenServer::CFilesToOpenServer(std::function<void()> onWake)
    : m_onWake(std::move(onWake)), m_pServer(new QLocalServer(this)) {
    connect(m_pServer, &QLocalServer::newConnection, this, &CFilesToOpenServer::OnNewConnection);
}

// The socket is removed while its folder is still open, then the lock is let go.
CFilesToOpenServer::~CFilesToOpenServer() {
    Resign();
}

void CFilesToOpenServer::Resign() {
    m_pServer->close();
    if (m_lock >= 0) ::close(m_lock);
    m_lock = -1;
}

CFilesToOpenServer::Election CFilesToOpenServer::Elect() {
    if (m_lock >= 0) return Election::Won;
    if (!m_folder) m_folder = CHandOffFolder::Open();
    if (!m_folder) return Election::Unavailable;
    const int fd = OpenLockFile(*m_folder, kLockName);
    if (fd < 0) return Election::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Election::Lost : Election::Unavailable;
    }
    m_lock = fd;
    return Election::Won;
}

bool CFilesToOpenServer::Listen() {
    if (m_lock < 0) return false;
    // Only the holder of the lock gets here, so a socket at the path is a crashed instance's.
    ::unlinkat(m_folder->Descriptor(), kSocketName, 0);
    if (m_pServer->listen(m_folder->EntryPath(kSocketName))) return true;
    Resign();
    return false;
}

void CFilesToOpenServer::OnNewConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        if (!IsOwnPeer(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
    const std::unique_ptr<CHandOffFolder> folder = CHandOffFolder::Open();
    if (!folder) return false;
    QLocalSocket socket;
    socket.connectToServer(folder->EntryPath(kSocketName));
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    // The request is written only once the instance is known to be this user's and to listen.
    if (!IsOwnPeer(socket.socketDescriptor()) || !WriteRequest(path)) {
        socket.abort();
        return false;
    }
    socket.write(kWakeByte, 1);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

StartRole ElectOrHandOver(CFilesToOpenServer& server, const QString& file) {
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    for (;;) {
        switch (server.Elect()) {
            case CFilesToOpenServer::Election::Won:
                return StartRole::Serve;
            case CFilesToOpenServer::Election::Unavailable:
                return StartRole::NoHandOff;
            case CFilesToOpenServer::Election::Lost:
                break;
        }
        if (file.isEmpty()) return StartRole::Alone;
        if (HandFileToRunningInstance(file)) return StartRole::HandedOver;
        if (std::chrono::steady_clock::now() >= deadline) return StartRole::Alone;
        std::this_thread::sleep_for(kRetryPause);
    }
}

QStringList TakeFilesToOpen() {
    const CRequestLock lock;
    const common::CRegistryManager reg;
    reg.Sync();
    const QStringList names = reg.EnumValues(kSection);
    QStringList paths;
    for (const QString& name : names) paths << reg.GetProfileString(kSection, name);
    for (const QString& name : names) reg.DeleteValue(kSection, name);
    reg.Sync();
    paths.removeAll(QString());
    return paths;
}
