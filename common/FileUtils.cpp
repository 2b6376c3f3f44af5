#include "common/FileUtils.h"

#include "common/PathParts.h"

#include <fcntl.h>
#include <unistd.h>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace common {

bool IsFileReadOnly(const QString& path) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    // The effective user, as the text document asks when it opens a file.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0;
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
