/*
 * Keeps templates as plain files below one root directory and does the listing, reading, writing,
 * moving and trashing of them. FromSettings builds the object from the stored setting; the
 * constructor leaves the root empty unless that setting is absolute, and an empty root makes each
 * write, new folder or move end in EXDEV. Those three operations go through CParentFolder, which
 * holds a descriptor of the parent directory, and act relative to it. The static functions take a
 * path as given and compare nothing with the root, so keeping them inside it is up to the caller,
 * with Contains or ChildPath.
 */
#include "panes/TemplateFolder.h"

#include "common/Registry.h"
#include "common/ShippedFiles.h"
#include "common/UserFolders.h"
#include "platform/AtomicSave.h"
#include "platform/ErrorText.h"
#include "platform/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUtf8StringView>
#include <algorithm>
#include <cerrno>
#include <string>

namespace {

const QString kSettingsSection = QStringLiteral("TemplateSettings");
const QString kFolderValue = QStringLiteral("Directory");
constexpr char16_t kForbidden[] = u"/\\:*?\"<>|";

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

// ELOOP and EXDEV get their own wording because CParentFolder sets them itself to refuse a path;
// other codes go through platform::ErrorText.
TemplateFileResult Failure(int error) {
    if (error == ELOOP) return {error, QStringLiteral("the path leads through a symbolic link")};
    if (error == EXDEV) return {error, QStringLiteral("the path lies outside the template folder")};
    return {error, QString::fromLocal8Bit(platform::ErrorText(error).c_str())};
}

// Closes the folder stream however the listing ends.
struct FolderStream {
    // Stays null when the open fails, which List turns into an empty result.
    DIR* dir = nullptr;
    explicit FolderStream(const QByteArray& path) {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        dir = ::fdopendir(fd);
        // On success the stream owns fd and closedir closes it, so it is closed by hand only when
        // fdopendir fails.
        if (!dir) ::close(fd);
    }
    ~FolderStream() {
        if (dir) ::closedir(dir);
    }
    // A copy would close the same stream twice.
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;
};

// What the entry is, from the listing where the file system says, else from the entry itself.
void Classify(int folderFd, const dirent& entry, TemplateEntry& out) {
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
        struct stat info {};
        // When the look-up fails, out keeps its defaults and the entry is listed as a plain file.
        if (::fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
        // Only the folder and link flags are recorded, so whatever is neither a link nor a
        // directory, a socket for instance, may count as a regular file.
        type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
    }
    out.link = type == DT_LNK;
    if (out.link) {
        struct stat target {};
        // This second look follows the link: a link to a directory ends with both flags set, and
        // one that points nowhere with folder false.
        out.folder = ::fstatat(folderFd, entry.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        return;
    }
    out.folder = type == DT_DIR;
}

}  // namespace

CTemplateFolder::CTemplateFolder(const QString& folder) : m_setting(folder) {
    // cleanPath turns "/data//tpl/" into "/data/tpl". Contains and CParentFolder count on m_path
    // having no trailing slash unless it is "/" itself.
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder)) m_path = QDir::cleanPath(folder);
}

QString CTemplateFolder::UnusableMessage() const {
    const QString where = QStringLiteral("\"%1\" \\ \"%2\"").arg(kSettingsSection, kFolderValue);
    if (m_setting.isEmpty())
        return QStringLiteral("No template folder is set (%1), so templates cannot be created or changed.")
            .arg(where);
    return QStringLiteral(
               "The template folder \"%1\" (%2) is not an absolute path, so templates cannot be "
               "created or changed.")
        .arg(m_setting, where);
}

bool CTemplateFolder::IsForbiddenCharacter(QChar c) {
    if (c.isNull()) return true;
    // The loop also visits the literal's closing NUL, which the test for 0 skips; a null character
    // has been refused above.
    for (char16_t forbidden : kForbidden)
        if (forbidden != 0 && c == QChar(forbidden)) return true;
    return false;
}

bool CTemplateFolder::IsValidName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    return std::none_of(name.begin(), name.end(), IsForbiddenCharacter);
}

// Compares text only and resolves no links. With the root "/data/tpl", "/data/tpl/a" is inside,
// "/data/tpl/../x" is cleaned to "/data/x" and is not, and "/data/tpl2/a" fails because the prefix
// includes the slash. A root of "/" already ends in that slash, so none is added.
bool CTemplateFolder::Contains(const QString& path) const {
    if (m_path.isEmpty()) return false;
    const QString clean = QDir::cleanPath(path);
    if (clean == m_path) return true;
    return clean.startsWith(m_path == u"/" ? m_path : m_path + u'/');
}

QString CTemplateFolder::ChildPath(const QString& folder, const QString& name) const {
    if (!IsValidName(name) || !Contains(folder)) return {};
    const QString path = QDir::cleanPath(folder) + u'/' + name;
    return Contains(path) ? path : QString();
}

std::vector<TemplateEntry> CTemplateFolder::List(const QString& folder) {
    std::vector<TemplateEntry> entries;
    FolderStream stream(Encoded(folder));
    if (!stream.dir) return entries;
    // The descriptor belongs to the stream and must not be closed here. Classify looks entries up
    // relative to it, so they are found in the directory being read even if its path changes
    // meanwhile.
    const int folderFd = ::dirfd(stream.dir);
    while (const dirent* entry = ::readdir(stream.dir)) {
        const QByteArray name(entry->d_name);
        // Decoding would put a replacement character for a bad byte, and the path built from that
        // name would no longer lead to the entry.
        if (name == "." || name == ".." || !QUtf8StringView(name).isValidUtf8()) continue;
        TemplateEntry item;
        item.name = QString::fromUtf8(name);
        item.path = folder + u'/' + item.name;
        Classify(folderFd, *entry, item);
        entries.push_back(std::move(item));
    }
    std::sort(entries.begin(), entries.end(), [](const TemplateEntry& a, const TemplateEntry& b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        // "abc" and "ABC" are equal without regard to case; the exact comparison then gives them a
        // fixed order whatever order readdir returned them in.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return entries;
}

QByteArray CTemplateFolder::ReadTemplateFile(const QString& path, bool* whole) {
    // Set first, so that the early return for an unreadable file reports false as well.
    if (whole) *whole = false;
    const platform::RegularFile file = platform::OpenRegularFile(Encoded(path).constData());
    if (!file.ok()) return {};
    // A file of 300000 bytes gets a buffer of 250000, a shorter one a buffer of its own size.
    QByteArray text(static_cast<qsizetype>(std::min<std::int64_t>(file.size, kMaxTemplateBytes)), '\0');
    qsizetype used = 0;
    while (used < text.size()) {
        const ssize_t got = ::read(file.fd, text.data() + used, static_cast<size_t>(text.size() - used));
        if (got < 0 && errno == EINTR) continue;
        // An end of file before the buffer is full means the file shrank since it was opened; used
        // then stays below file.size and whole stays false.
        if (got <= 0) break;
        used += got;
    }
    char extra = 0;
    // Once the limit is reached, one more byte tells a file of exactly 250000 bytes, where this
    // read gives 0, from a longer one.
    const bool more = used == kMaxTemplateBytes && ::read(file.fd, &extra, 1) > 0;
    ::close(file.fd);
    text.truncate(used);
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0) text.truncate(nul);
    if (whole) *whole = nul < 0 && !more && used == file.size;
    return text;
}

// The folder that holds a path below the template folder, opened by walking down from the template
// folder (itself no link) one name at a time without following a link; the descriptor, not the
// names, then says where a change goes.
class CTemplateFolder::CParentFolder {
public:
    CParentFolder(const CTemplateFolder& root, const QString& path) {
        const QString clean = QDir::cleanPath(path);
        // The root itself is refused too: its parent lies outside, so there is no entry below the
        // root to act on.
        if (!root.IsUsable() || clean == root.m_path || !root.Contains(clean)) {
            m_error = EXDEV;
            return;
        }
        // With the root "/data/tpl" and the path "/data/tpl/a/b.txt", mid(10) leaves "a/b.txt" and
        // the names are "a" and "b.txt". The loop opens "a" only; the last name becomes m_leaf and
        // need not exist yet.
        const QStringList names = clean.mid(root.m_path == u"/" ? 1 : root.m_path.size() + 1).split(u'/');
        m_fd = ::open(Encoded(root.m_path).constData(), kWalkFlags);
        for (qsizetype i = 0; m_fd >= 0 && i + 1 < names.size(); ++i) {
            // The next folder is opened relative to the current one, which therefore can be closed
            // only afterwards.
            const int next = ::openat(m_fd, Encoded(names[i]).constData(), kWalkFlags);
            ::close(m_fd);
            m_fd = next;
        }
        if (m_fd < 0) {
            // A link met on the way (O_NOFOLLOW with O_DIRECTORY gives either).
            m_error = errno == ENOTDIR ? ELOOP : errno;
            return;
        }
        m_leaf = Encoded(names.back());
    }
    ~CParentFolder() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CParentFolder(const CParentFolder&) = delete;
    CParentFolder& operator=(const CParentFolder&) = delete;

    // Must be 0 before Fd, Leaf or the functions built on them are used.
    int Error() const { return m_error; }
    int Fd() const { return m_fd; }
    const char* Leaf() const { return m_leaf.constData(); }
    // True when the last name is a symbolic link.
    bool LeafIsLink() const {
        struct stat info {};
        return ::fstatat(m_fd, Leaf(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
    }
    // The last name as a path through this process's handle on the folder, for the save path: it
    // leads into the folder opened here whatever the folder's names lead to now.
    std::string LeafThroughHandle() const {
        // The path names the descriptor by number, so it is good only while this object lives.
        return "/proc/self/fd/" + std::to_string(m_fd) + "/" + m_leaf.toStdString();
    }

private:
    // O_PATH gives a handle that serves for looking up names, without needing read permission on
    // the folder.
    static constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_leaf;
};

TemplateFileResult CTemplateFolder::WriteTemplateFile(const QString& path, const QByteArray& text) const {
    // Declared before save and so destroyed after it: the save works through this descriptor until
    // it is finished.
    const CParentFolder parent(*this, path);
    if (parent.Error() != 0) return Failure(parent.Error());
    // Written through a link, the text would land wherever the link points.
    if (parent.LeafIsLink()) return Failure(ELOOP);
    platform::CAtomicSave save(parent.LeafThroughHandle());
    if (save.Open() && save.Write(text.constData(), static_cast<std::size_t>(text.size())) && save.Commit())
        return {};
    // The EIO stands in when the save reports no code, since an error of 0 would read as success.
    return Failure(save.Error() != 0 ? save.Error() : EIO);
}

TemplateFileResult CTemplateFolder::MakeFolder(const QString& path) const {
    const CParentFolder parent(*this, path);
    if (parent.Error() != 0) return Failure(parent.Error());
    // Makes only the last folder; a missing one above it has already failed the walk. The mode is
    // narrowed by the process's umask, and a name already taken gives EEXIST.
    if (::mkdirat(parent.Fd(), parent.Leaf(), 0777) == 0) return {};
    return Failure(errno);
}

// A rename takes the last names as they are: a link is moved itself, never followed.
TemplateFileResult CTemplateFolder::Move(const QString& from, const QString& to) const {
    const CParentFolder source(*this, from);
    if (source.Error() != 0) return Failure(source.Error());
    const CParentFolder target(*this, to);
    if (target.Error() != 0) return Failure(target.Error());
    // The kernel checks the target and renames in one step, so nothing can take the name in
    // between.
    if (::renameat2(source.Fd(), source.Leaf(), target.Fd(), target.Leaf(), RENAME_NOREPLACE) == 0) return {};
    // These two codes can mean that the flag is not supported. Moving a folder into itself also
    // gives EINVAL; with a free target name it passes through the steps below and renameat refuses
    // it again.
    if (errno != EINVAL && errno != ENOSYS) return Failure(errno);
    // A file system without the no-replace rename: look first.
    struct stat info {};
    // The target is not followed, so a link that points nowhere still counts as taken.
    if (::fstatat(target.Fd(), target.Leaf(), &info, AT_SYMLINK_NOFOLLOW) == 0) return Failure(EEXIST);
    if (::renameat(source.Fd(), source.Leaf(), target.Fd(), target.Leaf()) == 0) return {};
    return Failure(errno);
}

bool CTemplateFolder::IsLink(const QString& path) {
    struct stat info {};
    return ::lstat(Encoded(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool CTemplateFolder::Exists(const QString& path) {
    struct stat info {};
    return ::lstat(Encoded(path).constData(), &info) == 0;
}

TemplateFileResult CTemplateFolder::MoveToTrash(const QString& path) {
    struct stat info {};
    // Taken before the trash is tried, because the type is needed afterwards to tell a link from
    // the user's own data.
    if (::lstat(Encoded(path).constData(), &info) != 0) return Failure(errno);
    QFile file(path);
    if (file.moveToTrash()) return {};
    // A link the trash cannot take (it points nowhere, or to another disk) holds nothing of the
    // user's: removing the link itself loses nothing.
    if (S_ISLNK(info.st_mode) && ::unlink(Encoded(path).constData()) == 0) return {};
    // QFile gives a text rather than an errno, so EIO only marks the failure and the text carries
    // the reason.
    return {EIO, file.errorString()};
}

CTemplateFolder CTemplateFolder::FromSettings() {
    const QString defaultFolder = common::DefaultTemplateFolder();
    const QString setting = common::CRegistryManager(common::RegistryRoot::LocalMachine)
                                .GetProfileString(kSettingsSection, kFolderValue, defaultFolder);
    CTemplateFolder folder(setting);
    // Only the default folder is ever created and filled. A folder the user chose that is missing,
    // perhaps on a disk not mounted, is left alone.
    if (folder.GetPath() == QDir::cleanPath(defaultFolder) && !QFileInfo::exists(folder.GetPath())) {
        const QString shipped = FindShippedTemplateFolder();
        if (QDir().mkpath(folder.GetPath()) && !shipped.isEmpty())
            InstallShippedTemplates(folder.GetPath(), shipped);
    }
    return folder;
}

void CTemplateFolder::InstallShippedTemplates(const QString& folder, const QString& shippedFolder) {
    const QDir shipped(shippedFolder);
    QDirIterator it(shippedFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QList<common::ShippedCopy> copies;
    while (it.hasNext()) {
        const QString from = it.next();
        // With "/usr/share/tpl" shipped, its file "C/loop.txt" goes to the same relative place
        // below folder, which keeps its category.
        const QString to = folder + u'/' + shipped.relativeFilePath(from);
        // The iterator yields files only, so sub-folders are made as files need them; a file whose
        // folder cannot be made is skipped and the rest still go ahead.
        if (QDir().mkpath(QFileInfo(to).path())) copies.append({from, to});
    }
    common::CopyMissingShippedFiles(copies);
}

QString CTemplateFolder::FindShippedTemplateFolder() {
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../" SCRIVORA_TEMPLATE_DATA_SUBDIR);
    // The first existing directory wins: data next to the program's own directory comes before the
    // install path fixed at build time.
    for (const QString& candidate : {besideProgram, QStringLiteral(SCRIVORA_TEMPLATE_INSTALL_DIR)}) {
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    }
    return {};
}
