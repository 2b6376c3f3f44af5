/*
 * Keeps numbered copies of a document, one numbered folder per document below a common root.
 * AttachToDocument must come first: it finds or assigns the document's folder, reads the existing
 * copies into m_entries and removes the surplus. MakeBackup then copies the file and adds an
 * entry. The settings store remembers the folder of each path and the next free numbers, while the
 * list of copies is always rebuilt from the disk. Deleting touches just files and folders with
 * purely numeric names, so other files in the root survive.
 */
#include "text/DocumentBackups.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/FileUtils.h"
#include "common/Registry.h"
#include "common/UserFolders.h"
#include "platform/MessageBox.h"
#include "text/TextHost.h"

namespace {

const QString kSettings = QStringLiteral("BackupSettings");
// This section holds two kinds of value: a document path gives its folder number, and a folder
// number written as text gives the next backup number in that folder.
const QString kFolders = QStringLiteral("BackupFolders");
const QString kNextFolderId = QStringLiteral("NextFolderId");

// The store names its folders and files with decimal numbers only.
bool IsStoreName(const QString& name) {
    // Ten digits are enough for the largest int, 2147483647, and always fit the 64-bit number that
    // ScanBackupFolder makes of the name.
    if (name.isEmpty() || name.size() > 10) return false;
    // Compares with ASCII digits, since QChar::isDigit would also accept digits of other scripts.
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString Numbered(const QString& folder, int number) {
    return folder + u'/' + QString::number(number);
}

// The time a backup file was made: its creation time where the file system keeps one.
std::int64_t FileTime(const QFileInfo& info) {
    const QDateTime born = info.birthTime();
    return (born.isValid() ? born : info.lastModified()).toSecsSinceEpoch();
}

// Copies source over target byte for byte; on failure returns the system's error number and leaves
// no partial target behind.
int CopyFile(const QString& source, const QString& target) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    // Mode 0600 lets just the owner read the copy, whatever the permissions of the document are.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        // Saved first, because the close below may change errno.
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (got == 0) break;
        ssize_t done = 0;
        // write may take fewer bytes than asked. If 65536 were read and 4096 written, the next
        // turn goes on at offset 4096 with the remaining 61440.
        while (done < got) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                error = errno;
                break;
            }
            done += put;
        }
        // The break inside the write loop leaves that loop alone, so the error has to end the
        // outer one here.
        if (error) break;
    }
    ::close(in);
    // Some file systems report a failed write only on close. An earlier error is kept, since it is
    // the real cause.
    if (::close(out) != 0 && !error) error = errno;
    if (error) ::unlink(to.constData());
    return error;
}

// Removes the store's numbered files of a document folder and then the folder when nothing else is
// left in it. True when the folder is gone.
bool RemoveDocumentFolder(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return true;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (IsStoreName(file.fileName())) QFile::remove(file.absoluteFilePath());
    }
    // rmdir removes empty folders only, so a foreign file or a copy that could not be deleted
    // keeps the folder and makes the result false.
    return QDir().rmdir(folder);
}

}  // namespace

CDocumentBackups::CDocumentBackups()
    : m_source([] {
          // Without a host, backups count as switched off. The function is called again for each
          // query, so a changed setting takes effect without a new object.
          CTextHost* host = TextHost();
          return host ? host->GetBackupSettings() : BackupSettings{false, {}, 1, false};
      }) {}

CDocumentBackups::CDocumentBackups(SettingsSource source) : m_source(std::move(source)) {}

BackupSettings CDocumentBackups::Settings() const {
    BackupSettings settings = m_source();
    settings.folder = ResolveRoot(settings.folder);
    // A negative number of versions is treated as 0, so the subtraction in Prune cannot ask for
    // more removals than there are entries.
    settings.versions = std::max(settings.versions, 0);
    return settings;
}

QString CDocumentBackups::ResolveRoot(const QString& folder) {
    if (folder.isEmpty()) return QDir::cleanPath(common::DefaultBackupFolder());
    if (QDir::isAbsolutePath(folder)) return QDir::cleanPath(folder);
    return QDir::cleanPath(common::UserDataFolder() + u'/' + folder);
}

bool CDocumentBackups::IsActive() const {
    return !m_strFolder.isEmpty() && Settings().enabled;
}

void CDocumentBackups::AttachToDocument(const QString& path) {
    const BackupSettings settings = Settings();
    if (!settings.enabled || path.isEmpty()) return;
    m_strDocumentPath = path;
    const common::CRegistryManager reg;
    // The default of -1 means that the path has no folder yet, as real numbers start at 0.
    m_nFolderId = reg.GetProfileInt(kFolders, path, -1);
    if (m_nFolderId < 0) {
        // A number whose folder still holds files (its bookkeeping was lost) is not handed out again,
        // so no document is shown another's backups.
        do {
            m_nFolderId = NextFolderId();
        } while (!QDir(Numbered(settings.folder, m_nFolderId)).isEmpty());
        reg.WriteProfileInt(kFolders, path, m_nFolderId);
    }
    // The scan sets m_strFolder, without which MakeBackup refuses to work. Prune follows because
    // the limit may have been lowered since the last time.
    ScanBackupFolder(Numbered(settings.folder, m_nFolderId));
    Prune();
}

// Leaves m_entries sorted from oldest to newest. AddEntry and Prune rely on this when they remove
// from the front.
void CDocumentBackups::ScanBackupFolder(const QString& folder) {
    m_strFolder = folder;
    m_entries.clear();
    struct Found {
        BackupEntry entry;
        qint64 number;
    };
    std::vector<Found> found;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (!IsStoreName(file.fileName()) || file.isSymLink()) continue;
        // The name is compared as a number, since as text "10" would sort before "9".
        found.push_back({{FileTime(file), file.absoluteFilePath()}, file.fileName().toLongLong()});
    }
    // Backups made within one second keep the order of their numbers.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.entry.time != b.entry.time ? a.entry.time < b.entry.time : a.number < b.number;
    });
    for (Found& f : found) m_entries.push_back(std::move(f.entry));
}

bool CDocumentBackups::MakeBackup() {
    if (m_strFolder.isEmpty() || m_strDocumentPath.isEmpty()) return false;
    // A number whose file exists (its counter was lost) is skipped, so no listed backup is replaced.
    QString target;
    do {
        // Each call moves the stored counter on, so the loop tries a new number every time. The
        // extra link test is needed because exists() is false for a link whose target is gone.
        target = Numbered(m_strFolder, NextBackupNumber());
    } while (QFileInfo::exists(target) || QFileInfo(target).isSymLink());
    const std::int64_t time = QDateTime::currentSecsSinceEpoch();
    // The root is the program's own folder: it is made again when it went missing.
    if (!QFileInfo(m_strFolder).isDir()) common::CreateFolderPath(m_strFolder);
    // The entry is added only after a complete copy, so a failed one does not push out the oldest
    // backup.
    const int error = CopyFile(m_strDocumentPath, target);
    if (error != 0) {
        const QString text =
            QString::asprintf("failed with error %d: ", error) + QString::fromLocal8Bit(std::strerror(error));
        platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK);
        return false;
    }
    AddEntry(target, time);
    return true;
}

void CDocumentBackups::AddEntry(const QString& path, std::int64_t time) {
    const int versions = Settings().versions;
    // With a limit of 3 and three entries, the oldest file goes and the new one takes the free
    // place, so the count stays 3.
    if (!m_entries.empty() && GetCount() == versions) {
        QFile::remove(m_entries.front().path);
        m_entries.erase(m_entries.begin());
    }
    m_entries.push_back({time, path});
}

void CDocumentBackups::Prune() {
    const BackupSettings settings = Settings();
    if (!settings.enabled) {
        Reset();
        return;
    }
    // Five entries and a limit of 3 give two attempts. Attempts are counted rather than entries,
    // so a file that cannot be deleted does not keep the loop running.
    int attempts = GetCount() - settings.versions;
    while (attempts-- > 0 && !m_entries.empty()) {
        const QString& oldest = m_entries.front().path;
        // An entry is dropped once its file is gone, even if something else removed it. Otherwise
        // it stays listed. The reference to the path must not be used after the erase.
        if (QFile::remove(oldest) || !QFileInfo::exists(oldest)) m_entries.erase(m_entries.begin());
    }
}

// The empty folder name makes IsActive and MakeBackup return false until a document is attached
// again.
void CDocumentBackups::Reset() {
    m_entries.clear();
    m_strFolder.clear();
    m_nFolderId = -1;
}

void CDocumentBackups::DeleteDocumentBackups() {
    const BackupSettings settings = Settings();
    if (!settings.enabled || m_strFolder.isEmpty() || !settings.deleteOnExit) return;
    const common::CRegistryManager reg;
    // Both records go: the counter stored under the folder number and the folder number stored
    // under the path.
    reg.DeleteValue(kFolders, QString::number(m_nFolderId));
    reg.DeleteValue(kFolders, m_strDocumentPath);
    RemoveDocumentFolder(m_strFolder);
    m_entries.clear();
}

int CDocumentBackups::DeleteAllBackups() {
    // The numbering restarts even when the root does not exist. Folders that survive the deletion
    // are not given out again while they hold files, because AttachToDocument skips them.
    ResetFolderIds();
    const QString root = Settings().folder;
    QDir dir(root);
    if (!dir.exists()) return 0;
    bool ok = true;
    for (const QFileInfo& folder : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!IsStoreName(folder.fileName()) || folder.isSymLink()) continue;
        // The call stands before the && so that the remaining folders are still tried after one
        // has failed.
        ok = RemoveDocumentFolder(folder.absoluteFilePath()) && ok;
    }
    // 0 means success and 1 that at least one numbered folder could not be removed.
    return ok ? 0 : 1;
}

// Checks two levels: the root may hold numbered folders only, and these numbered files only. Links
// are refused on both levels, and an empty root passes.
bool CDocumentBackups::HoldsOnlyBackups(const QString& root) {
    const auto onlyStoreNames = [](const QString& folder, QDir::Filters kind) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        return std::all_of(entries.begin(), entries.end(), [kind](const QFileInfo& entry) {
            const bool rightKind = kind == QDir::Dirs ? entry.isDir() : entry.isFile();
            return IsStoreName(entry.fileName()) && !entry.isSymLink() && rightKind;
        });
    };
    if (!onlyStoreNames(root, QDir::Dirs)) return false;
    const QFileInfoList folders = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    return std::all_of(folders.begin(), folders.end(), [&](const QFileInfo& folder) {
        return onlyStoreNames(folder.absoluteFilePath(), QDir::Files);
    });
}

int CDocumentBackups::NextBackupNumber() const {
    const common::CRegistryManager reg;
    const QString name = QString::number(m_nFolderId);
    const int next = reg.GetProfileInt(kFolders, name, 0);
    // The counter moves on before the number is used, so a number is spent even if the copy then
    // fails. The first number is 0.
    reg.WriteProfileInt(kFolders, name, next + 1);
    return next;
}

int CDocumentBackups::NextFolderId() {
    const common::CRegistryManager reg;
    const int next = reg.GetProfileInt(kSettings, kNextFolderId, 0);
    reg.WriteProfileInt(kSettings, kNextFolderId, next + 1);
    return next;
}

void CDocumentBackups::ResetFolderIds() {
    const common::CRegistryManager reg;
    // Removes the folder numbers and the backup counters together, as both are kept in this
    // section.
    reg.DeleteKey(kFolders);
    reg.WriteProfileInt(kSettings, kNextFolderId, 0);
}
