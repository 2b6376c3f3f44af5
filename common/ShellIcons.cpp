#include "common/ShellIcons.h"

#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileIconProvider>

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48};

const char* SpecialTypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "inode/directory";
    if (S_ISFIFO(mode)) return "inode/fifo";
    if (S_ISSOCK(mode)) return "inode/socket";
    if (S_ISCHR(mode)) return "inode/chardevice";
    if (S_ISBLK(mode)) return "inode/blockdevice";
    return nullptr;
}

QByteArray BaseName(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

}  // namespace

QIcon CShellIcons::IconOf(const QMimeType& type) {
    const QIcon generic = QFileIconProvider().icon(type.name() == QLatin1String("inode/directory")
                                                       ? QAbstractFileIconProvider::Folder
                                                       : QAbstractFileIconProvider::File);
    if (!type.isValid()) return generic;
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), generic));
}

QIcon CShellIcons::FileIcon(const QString& name) {
    const QMimeType type = m_types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    auto it = m_fileIcons.constFind(type.name());
    if (it == m_fileIcons.cend()) it = m_fileIcons.insert(type.name(), IconOf(type));
    return *it;
}

QIcon CShellIcons::FolderIcon() {
    if (!m_folderIcon.isNull()) return m_folderIcon;
    const QIcon closed = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
    const QIcon open = QIcon::fromTheme(QStringLiteral("folder-open"));
    if (open.isNull()) return m_folderIcon = closed;
    for (int size : kIconSizes) {
        m_folderIcon.addPixmap(closed.pixmap(size), QIcon::Normal, QIcon::Off);
        m_folderIcon.addPixmap(open.pixmap(size), QIcon::Normal, QIcon::On);
    }
    return m_folderIcon;
}

QMimeType CShellIcons::TypeOf(const QByteArray& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0) return {};
    QMimeDatabase types;
    if (const char* special = SpecialTypeName(st.st_mode))
        return types.mimeTypeForName(QLatin1String(special));
    const QString name = platform::DisplayFileName(BaseName(path));
    const platform::RegularFile file = platform::OpenRegularFile(path.constData());
    if (!file.ok()) return types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QFile content;
    if (!content.open(file.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(file.fd);
        return types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    }
    return types.mimeTypeForFileNameAndData(name, &content);
}
