#include "app/HandOff.h"

#include "app/HandOffFolder.h"
#include "common/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QUuid>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

const QString kSection = QStringLiteral("FilesToOpen");
constexpr const char* kSocketName = "handoff.socket";
constexpr const char* kLockName = "instance.lock";
constexpr const char* kRequestLockName = "requests.lock";
constexpr mode_t kLockMode = 0600;
constexpr int kListenBacklog = 64;
constexpr auto kStartWait = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(50);
// After a failed accept (no descriptors left), the pending connection stays and would wake the
// listener again at once; it waits this long before it tries again.
constexpr auto kAcceptRetryPause = std::chrono::milliseconds(100);

// Whether the process at the other end of a local socket runs as this user.
bool IsOwnPeer(int descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

// The socket's address; false when the path does not fit.
bool SocketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(bytes.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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

CFilesToOpenServer::CFilesToOpenServer(std::function<void()> onWake) : m_onWake(std::move(onWake)) {}

// The socket is removed while its folder is still open, then the lock is let go.
CFilesToOpenServer::~CFilesToOpenServer() {
    Resign();
}

void CFilesToOpenServer::Resign() {
    for (const auto& [connection, notifier] : m_connections) {
        delete notifier;
        ::close(connection);
    }
    m_connections.clear();
    delete m_pListenerNotifier;
    m_pListenerNotifier = nullptr;
    if (m_listener >= 0) {
        ::unlinkat(m_folder->Descriptor(), kSocketName, 0);
        ::close(m_listener);
    }
    m_listener = -1;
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
    sockaddr_un address{};
    m_listener = NewSocket();
    if (m_listener < 0 || !SocketAddress(m_folder->EntryPath(kSocketName), address) ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, kListenBacklog) != 0) {
        Resign();
        return false;
    }
    m_pListenerNotifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_pListenerNotifier, &QSocketNotifier::activated, this, &CFilesToOpenServer::OnNewConnection);
    return true;
}

void CFilesToOpenServer::OnNewConnection() {
    int connection;
    while ((connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0 ||
           errno == EINTR || errno == ECONNABORTED) {
        if (connection < 0) continue;
        if (!IsOwnPeer(connection)) {
            ::close(connection);
            continue;
        }
        auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
        m_connections[connection] = notifier;
        connect(notifier, &QSocketNotifier::activated, this,
                [this, connection] { OnConnectionReadable(connection); });
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) PauseListener();
}

void CFilesToOpenServer::PauseListener() {
    m_pListenerNotifier->setEnabled(false);
    QTimer::singleShot(kAcceptRetryPause, m_pListenerNotifier,
                       [notifier = m_pListenerNotifier] { notifier->setEnabled(true); });
}

void CFilesToOpenServer::OnConnectionReadable(int connection) {
    char bytes[64];
    ssize_t got;
    while ((got = ::read(connection, bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR)) {
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    const auto found = m_connections.find(connection);
    if (found == m_connections.end()) return;
    // Deleted later: this runs inside the notifier's own signal.
    found->second->setEnabled(false);
    found->second->deleteLater();
    m_connections.erase(found);
    ::close(connection);
    if (m_onWake) m_onWake();
}

bool HandFileToRunningInstance(const QString& path) {
    const std::unique_ptr<CHandOffFolder> folder = CHandOffFolder::Open();
    sockaddr_un address{};
    if (!folder || !SocketAddress(folder->EntryPath(kSocketName), address)) return false;
    const int socket = NewSocket();
    if (socket < 0) return false;
    // A listener whose queue is full refuses at once (EAGAIN); the caller tries again.
    int connected;
    while ((connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address)) !=
               0 &&
           errno == EINTR) {
    }
    // The request is written only once the instance is known to be this user's and to listen.
    // Closing the connection is what wakes it.
    const bool handed = connected == 0 && IsOwnPeer(socket) && WriteRequest(path);
    ::close(socket);
    return handed;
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
