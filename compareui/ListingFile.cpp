#include "compareui/ListingFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

#include "platform/ErrorText.h"

namespace compareui {
namespace {

constexpr const char* kTemplateName = "wdfXXXXXX";
constexpr const char* kDefaultTemporaryFolder = "/tmp";
constexpr const char* kDescriptorFolder = "/proc/self/fd/";

// TMPDIR as it is set: QDir::tempPath() gives an empty path for a folder that does not exist,
// which would put the file in the current folder.
QString TemporaryFolder() {
    const QString folder = qEnvironmentVariable("TMPDIR");
    return folder.isEmpty() ? QLatin1String(kDefaultTemporaryFolder) : folder;
}

// True when the path reaches the very file open at fd.
bool NamesDescriptor(const QByteArray& path, int fd) {
    struct stat byPath {};
    struct stat byDescriptor {};
    return ::stat(path.constData(), &byPath) == 0 && ::fstat(fd, &byDescriptor) == 0 &&
           byPath.st_dev == byDescriptor.st_dev && byPath.st_ino == byDescriptor.st_ino;
}

}  // namespace

CListingFile::~CListingFile() {
    ::close(m_fd);
}

std::unique_ptr<CListingFile> CListingFile::Create(QString& error) {
    const QString folder = TemporaryFolder();
    QByteArray name = QFile::encodeName(folder + u'/' + QLatin1String(kTemplateName));
    // mkostemp makes the file with mode 0600 and refuses a name that exists, link or not.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0) {
        ::unlink(name.constData());
        errno = 0;
        QByteArray path = kDescriptorFolder + QByteArray::number(fd);
        if (NamesDescriptor(path, fd))
            return std::unique_ptr<CListingFile>(new CListingFile(fd, std::move(path)));
        failure = errno != 0 ? errno : ENOENT;
        ::close(fd);
    }
    error = QStringLiteral("Cannot create a temporary file in %1: %2")
                .arg(QDir::toNativeSeparators(folder),
                     QString::fromLocal8Bit(platform::ErrorText(failure).c_str()));
    return nullptr;
}

}  // namespace compareui
