#include "common/FileUtils.h"

#include "common/PathParts.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace common {

QString SamePathKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString CSamePathKeys::Key(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return SamePathKey(path);
    const QString folder = info.absolutePath();
    auto it = m_folders.constFind(folder);
    if (it == m_folders.constEnd()) it = m_folders.insert(folder, QFileInfo(folder).canonicalFilePath());
    if (it->isEmpty()) return info.absoluteFilePath();
    const QString file = it->endsWith(u'/') ? *it + name : *it + u'/' + name;
    struct stat status {};
    if (::lstat(QFile::encodeName(file).constData(), &status) != 0) return info.absoluteFilePath();
    return S_ISLNK(status.st_mode) ? SamePathKey(path) : file;
}

bool IsFileReadOnly(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    return ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

bool CreateFolderPath(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return false;
    return QDir().mkpath(path);
}

bool OpenWithShell(const QString& path) {
    const QString folder = CPathParts(path).GetFolderPart();
    if (folder.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool CopyTextToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(text);
    return true;
}

}  // namespace common
