#include "app/HandOffFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>

namespace {

constexpr const char* kFolderName = "scrivora";
constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kAnyoneElse = 0077;
constexpr mode_t kOthersWrite = 0022;
constexpr const char* kDescriptorFolder = "/proc/self/fd/";

// A folder that this user owns and that no one else may change (or, strictly, even enter).
bool IsOwnFolder(const struct stat& status, mode_t forbidden) {
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & forbidden) == 0;
}

bool IsOwnFolder(const QString& path, mode_t forbidden) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && IsOwnFolder(status, forbidden);
}

// The runtime folder must be the user's alone, as the base directory rules ask; the cache folder
// only closed to writes by others. Qt's own runtime location is not used: it proposes a folder in
// /tmp that another user may have made first.
QString ParentFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsOwnFolder(runtime, kAnyoneElse)) return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache)) return {};
    return IsOwnFolder(cache, kOthersWrite) ? cache : QString();
}

}  // namespace

QString HandOffFolderPath() {
    const QString parent = ParentFolder();
    return parent.isEmpty() ? QString() : parent + u'/' + QLatin1String(kFolderName);
}

std::unique_ptr<CHandOffFolder> CHandOffFolder::Open() {
    const QString parent = ParentFolder();
    if (parent.isEmpty()) return nullptr;
    const int parentFd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return nullptr;
    if (::mkdirat(parentFd, kFolderName, kOwnerOnly) != 0 && errno != EEXIST) {
        ::close(parentFd);
        return nullptr;
    }
    // Not following a link, and checked through the descriptor that is then used.
    const int fd = ::openat(parentFd, kFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parentFd);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !IsOwnFolder(status, kAnyoneElse)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CHandOffFolder>(new CHandOffFolder(fd));
}

CHandOffFolder::~CHandOffFolder() {
    ::close(m_fd);
}

QString CHandOffFolder::EntryPath(const char* name) const {
    return QLatin1String(kDescriptorFolder) + QString::number(m_fd) + u'/' + QLatin1String(name);
}
