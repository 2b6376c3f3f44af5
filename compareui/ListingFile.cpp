#include "compareui/ListingFile.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

namespace compareui {
namespace {

constexpr const char* kTemplateName = "wdfXXXXXX";
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr const char* kDefaultTemporaryFolder = "/tmp";

// TMPDIR as it is set: QDir::tempPath() gives an empty path for a folder that does not exist,
// which would put the file in the current folder.
QString TemporaryFolder() {
    const QString folder = qEnvironmentVariable("TMPDIR");
    return folder.isEmpty() ? QLatin1String(kDefaultTemporaryFolder) : folder;
}

}  // namespace

CListingFile::~CListingFile() {
    ::unlink(m_path.constData());
}

std::unique_ptr<CListingFile> CListingFile::Create(QString& error) {
    const QString folder = TemporaryFolder();
    QByteArray path = QFile::encodeName(folder + u'/' + QLatin1String(kTemplateName));
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        error = QStringLiteral("Cannot create a temporary file in %1: %2")
                    .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    ::fchmod(fd, kOwnerOnly);
    ::close(fd);
    return std::unique_ptr<CListingFile>(new CListingFile(std::move(path)));
}

}  // namespace compareui
