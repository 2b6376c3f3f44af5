/*
 * Finds icons and MIME types for files and folders. A listing goes through FileIcon, which judges
 * by extension and keeps one icon per type, and FolderIcon, whose engine puts off its theme
 * look-ups until it is used. TypeOf examines the path itself, and IconOf turns a type into an
 * icon, falling back step by step.
 */
#include "common/ShellIcons.h"

#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileIconProvider>
#include <QIconEngine>
#include <QPainter>
#include <optional>

namespace {

// The closed folder, and the open one for the expanded state. Both are looked up in the theme and
// drawn only when an item is first painted, at the size it is painted: a listing made before the
// first paint pays for neither.
class FolderIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Pick(state).paint(painter, rect, Qt::AlignCenter, mode, Inner(state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Pick(state).pixmap(size, mode, Inner(state));
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Pick(state).pixmap(size, scale, mode, Inner(state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Pick(state).actualSize(size, mode, Inner(state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Pick(state).availableSizes(mode, Inner(state));
    }
    // The copy starts with no icons and looks them up again when used.
    QIconEngine* clone() const override { return new FolderIconEngine; }
    QString key() const override { return QStringLiteral("FolderIconEngine"); }
    // True would make the icon count as null, and FolderIcon would build a new one at each call.
    bool isNull() override { return false; }

private:
    // Without an open folder in the theme, the closed folder stands for both states as it is.
    const QIcon& Pick(QIcon::State state) {
        if (!m_closed) m_closed = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
        if (state == QIcon::Off) return *m_closed;
        // A null icon is stored too, so a theme without an open folder is asked once.
        if (!m_open) m_open = QIcon::fromTheme(QStringLiteral("folder-open"));
        return m_open->isNull() ? *m_closed : *m_open;
    }
    // The open folder is drawn as its plain self.
    QIcon::State Inner(QIcon::State state) {
        // Comparing addresses tells which icon Pick chose. On is passed along only when the closed
        // folder stands in for the open one; the theme's open folder is asked for as Off.
        return state == QIcon::On && &Pick(state) == &*m_closed ? QIcon::On : QIcon::Off;
    }

    std::optional<QIcon> m_closed;
    std::optional<QIcon> m_open;
};

// Null means that name and content have to decide, as for a regular file.
const char* SpecialTypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "inode/directory";
    if (S_ISFIFO(mode)) return "inode/fifo";
    if (S_ISSOCK(mode)) return "inode/socket";
    if (S_ISCHR(mode)) return "inode/chardevice";
    if (S_ISBLK(mode)) return "inode/blockdevice";
    return nullptr;
}

// For "/a/b.txt" the last slash is at 2 and the name starts at 3; without a slash the index is -1,
// and the whole path is kept.
QByteArray BaseName(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

}  // namespace

// Tries the type's own icon, then its generic one, then the provider's. An invalid type gets the
// provider's file icon with no theme look-up.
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
    // Keyed by type, not by file name: "a.txt" and "b.txt" share one entry.
    if (it == m_fileIcons.cend()) it = m_fileIcons.insert(type.name(), IconOf(type));
    return *it;
}

QIcon CShellIcons::FolderIcon() {
    // QIcon takes ownership of the engine.
    if (m_folderIcon.isNull()) m_folderIcon = QIcon(new FolderIconEngine);
    return m_folderIcon;
}

QMimeType CShellIcons::TypeOf(const QByteArray& path) {
    struct stat st {};
    // stat follows links, so a link is typed by its target, and a dangling one gives an invalid
    // type.
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0) return {};
    QMimeDatabase types;
    // Answered before anything is opened, so a FIFO or device is not opened to learn its type.
    if (const char* special = SpecialTypeName(st.st_mode))
        return types.mimeTypeForName(QLatin1String(special));
    // Used for matching only; stat and the opening get the path's own bytes.
    const QString name = platform::DisplayFileName(BaseName(path));
    const platform::RegularFile file = platform::OpenRegularFile(path.constData());
    // A file that cannot be opened is still typed by its extension.
    if (!file.ok()) return types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QFile content;
    // Once open, content closes the descriptor; if that fails, it is still this function's to
    // close.
    if (!content.open(file.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(file.fd);
        return types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    }
    return types.mimeTypeForFileNameAndData(name, &content);
}
