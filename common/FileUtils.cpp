/*
 * Builds comparison keys for paths and wraps small file, desktop and clipboard services.
 * CSamePathKeys remembers canonical folders in m_folders and falls back on SamePathKey for what it
 * cannot settle itself. OpenWithShell goes through OpenWithDesktop and adds the message to the
 * user.
 */
#include "common/FileUtils.h"

#include "common/PathParts.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"

#include <sys/stat.h>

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

// Absolute paths are split by hand; anything unusual (a relative path, a name "." or "..", a
// missing folder or file, a link) takes the one rule of SamePathKey.
QString CSamePathKeys::Key(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (!path.startsWith(u'/')) return SamePathKey(path);
    const QStringView name = QStringView(path).mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..") return SamePathKey(path);
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    // Entries are never dropped and an empty result is kept too, so the keys hold only while the
    // folders seen so far stay as they were.
    auto it = m_folders.constFind(folder);
    if (it == m_folders.constEnd()) it = m_folders.insert(folder, QFileInfo(folder).canonicalFilePath());
    if (it->isEmpty()) return SamePathKey(path);
    QString file = *it;
    // The root already ends in '/'; without this check a file in it would get the key "//a"
    // instead of "/a".
    if (!file.endsWith(u'/')) file += u'/';
    file += name;
    struct stat status {};
    // lstat examines the last name itself; stat would follow a link and hide it, and the link
    // would get a key different from its target's.
    if (::lstat(QFile::encodeName(file).constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return SamePathKey(path);
    return file;
}

bool IsFileReadOnly(const QString& path) {
    return platform::IsFileReadOnly(QFile::encodeName(path));
}

bool CreateFolderPath(const QString& path) {
    // mkpath also succeeds for a folder that is already there, so this check is what makes true
    // mean newly created. An existing file gives false too.
    if (path.isEmpty() || QFileInfo::exists(path)) return false;
    return QDir().mkpath(path);
}

bool OpenWithShell(const QString& path) {
    const QString folder = CPathParts(path).GetFolderPart();
    // A bare name such as "a.txt" has no folder part and is refused without a message; "/x/a.txt"
    // opens "/x/".
    if (folder.isEmpty()) return false;
    const QUrl url = QUrl::fromLocalFile(folder);
    if (OpenWithDesktop(url)) return true;
    platform::MessageBox(NoProgramOpensText(url).toStdString(), nullptr,
                         platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

bool OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString NoProgramOpensText(const QUrl& url) {
    // A local file is shown as a plain path, not as a file URL.
    const QString name = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
    return QStringLiteral(
               "No program opens \"%1\": opening files and addresses needs xdg-open (package "
               "xdg-utils) and an application set up for this kind of file.")
        .arg(name);
}

bool CopyTextToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(text);
    return true;
}

}  // namespace common
