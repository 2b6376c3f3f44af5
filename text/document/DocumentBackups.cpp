#include "text/document/DocumentBackups.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include "platform/AtomicSave.h"
#include "platform/ErrorText.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "text/document/SettingRanges.h"
#include "text/document/TextHost.h"

namespace {

const QString kSettings = QStringLiteral("BackupSettings");
const QString kFolders = QStringLiteral("BackupFolders");
const QString kNextFolderId = QStringLiteral("NextFolderId");

constexpr qsizetype kLongestStoreName = 10;
constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kAnyoneElse = 0077;

// The store names its folders and files with decimal numbers only, each a 32-bit count.
bool IsStoreName(const QString& name) {
    if (name.isEmpty() || name.size() > kLongestStoreName) return false;
    if (!std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    return name.toLongLong() <= INT32_MAX;
}

// A copy in progress: the save path's temporary beside its number (".12.AbC123"). Never listed.
bool IsStoreTemporary(const QString& name) {
    if (!name.startsWith(u'.')) return false;
    const qsizetype dot = name.indexOf(u'.', 1);
    return dot > 1 && IsStoreName(name.mid(1, dot - 1));
}

// The highest number among the store names in a folder (files, folders or links alike), -1 when
// there is none.
qint64 HighestStoreNumber(const QString& folder) {
    qint64 highest = -1;
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& name : QDir(folder).entryList(all)) {
        if (IsStoreName(name)) highest = std::max(highest, name.toLongLong());
    }
    return highest;
}

// The next number of a counter, never one that the folder already holds: the counter may have
// been lost, or may not have been written at all. -1 when no 32-bit number is left.
int TakeNumber(const QString& section, const QString& value, const QString& folder) {
    const common::CRegistryManager reg;
    const qint64 next =
        std::max<qint64>(reg.GetProfileInt(section, value, 0), HighestStoreNumber(folder) + 1);
    if (next >= INT32_MAX) return -1;
    reg.WriteProfileInt(section, value, static_cast<int>(next + 1));
    return static_cast<int>(next);
}

// The bookkeeping lives in the settings file: where that cannot be written, each start would give
// every document a new folder and the store would only grow.
bool StoreUsable() {
    const common::CRegistryManager reg;
    return reg.IsWritable() && reg.WriteError().isEmpty();
}

void ReportStoreUnusable() {
    static QString toldFor;
    const common::CRegistryManager reg;
    if (toldFor == reg.FilePath()) return;
    toldFor = reg.FilePath();
    const QString text =
        QStringLiteral(
            "Backups are off for this session: the settings file %1 cannot be written, and the "
            "backup store keeps its bookkeeping there.")
            .arg(QDir::toNativeSeparators(reg.FilePath()));
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

// A document's folder holds copies of its text: it is made, or kept, open to this user only. A
// folder that is a link or someone else's is left alone.
void MakePrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), kPrivateFolder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_uid == ::geteuid() && (status.st_mode & kAnyoneElse) != 0)
        ::fchmod(fd, kPrivateFolder);
    ::close(fd);
}

QString Numbered(const QString& folder, int number) {
    return folder + u'/' + QString::number(number);
}

// The time a backup file was made: its creation time where the file system keeps one.
std::int64_t FileTime(const QFileInfo& info) {
    const QDateTime born = info.birthTime();
    return (born.isValid() ? born : info.lastModified()).toSecsSinceEpoch();
}

// Copies source to target byte for byte through the save path: the copy is made under a temporary
// name, synced and only then given its number, so a copy cut short (a full disk, the program
// killed) never shows as a backup. Returns 0, or the system's error number with *errorText; what
// is no regular file (a FIFO would hold the copy waiting for a writer) is not read.
int CopyFile(const QString& source, const QString& target, std::string* errorText) {
    const platform::RegularFile file = platform::OpenRegularFile(QFile::encodeName(source).constData());
    if (!file.ok()) {
        *errorText = platform::RegularFileErrorText(file);
        return file.notRegular ? EINVAL : file.error;
    }
    const int in = file.fd;
    platform::CAtomicSave save(QFile::encodeName(target).toStdString());
    int error = save.Open() ? 0 : save.Error();
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        if (!save.Write(buffer, static_cast<size_t>(got))) error = save.Error();
    }
    ::close(in);
    if (error == 0 && !save.Commit()) error = save.Error();
    if (error != 0) *errorText = platform::ErrorText(error);
    return error;
}

// Removes the store's numbered files of a document folder and then the folder when nothing else is
// left in it. True when the folder is gone.
bool RemoveDocumentFolder(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return true;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (IsStoreName(file.fileName()) || IsStoreTemporary(file.fileName()))
            QFile::remove(file.absoluteFilePath());
    }
    return QDir().rmdir(folder);
}

}  // namespace

CDocumentBackups::CDocumentBackups()
    : m_source([] {
          CTextHost* host = TextHost();
          return host ? host->GetBackupSettings() : BackupSettings{false, {}, 1, false};
      }) {}

CDocumentBackups::CDocumentBackups(SettingsSource source) : m_source(std::move(source)) {}

BackupSettings CDocumentBackups::Settings() const {
    BackupSettings settings = m_source();
    settings.folder = ResolveRoot(settings.folder);
    settings.versions = kBackupVersionsRange.Clamp(settings.versions);
    settings.enabled = settings.enabled && StoreUsable();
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
    if (m_source().enabled && !StoreUsable()) ReportStoreUnusable();
    const BackupSettings settings = Settings();
    if (!settings.enabled || path.isEmpty()) return;
    const common::CRegistryManager reg;
    int folderId = reg.GetProfileInt(kFolders, path, -1);
    if (folderId < 0) {
        folderId = NextFolderId();
        if (folderId < 0) return;
        reg.WriteProfileInt(kFolders, path, folderId);
    }
    m_strDocumentPath = path;
    m_nFolderId = folderId;
    ScanBackupFolder(Numbered(settings.folder, m_nFolderId));
    Prune();
}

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
    const int number = NextBackupNumber();
    const std::int64_t time = QDateTime::currentSecsSinceEpoch();
    // The root is the program's own folder: it is made again when it went missing.
    const QString root = QFileInfo(m_strFolder).path();
    if (!QFileInfo(root).isDir()) common::CreateFolderPath(root);
    MakePrivateFolder(m_strFolder);
    const QString target = Numbered(m_strFolder, number);
    std::string reason = platform::ErrorText(EOVERFLOW);
    const int error = number < 0 ? EOVERFLOW : CopyFile(m_strDocumentPath, target, &reason);
    if (error != 0) {
        const QString text =
            QString::asprintf("failed with error %d: ", error) + QString::fromLocal8Bit(reason.c_str());
        platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK);
        return false;
    }
    // Only now that the new copy is whole may the oldest one go.
    AddEntry(target, time);
    return true;
}

void CDocumentBackups::AddEntry(const QString& path, std::int64_t time) {
    const int versions = Settings().versions;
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
    int attempts = GetCount() - settings.versions;
    while (attempts-- > 0 && !m_entries.empty()) {
        const QString& oldest = m_entries.front().path;
        if (QFile::remove(oldest) || !QFileInfo::exists(oldest)) m_entries.erase(m_entries.begin());
    }
}

void CDocumentBackups::Reset() {
    m_entries.clear();
    m_strFolder.clear();
    m_nFolderId = -1;
}

void CDocumentBackups::DeleteDocumentBackups() {
    const BackupSettings settings = Settings();
    if (!settings.enabled || m_strFolder.isEmpty() || !settings.deleteOnExit) return;
    const common::CRegistryManager reg;
    reg.DeleteValue(kFolders, QString::number(m_nFolderId));
    reg.DeleteValue(kFolders, m_strDocumentPath);
    RemoveDocumentFolder(m_strFolder);
    m_entries.clear();
}

int CDocumentBackups::DeleteAllBackups() {
    ResetFolderIds();
    const QString root = Settings().folder;
    QDir dir(root);
    if (!dir.exists()) return 0;
    bool ok = true;
    for (const QFileInfo& folder : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!IsStoreName(folder.fileName()) || folder.isSymLink()) continue;
        ok = RemoveDocumentFolder(folder.absoluteFilePath()) && ok;
    }
    return ok ? 0 : 1;
}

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
    return TakeNumber(kFolders, QString::number(m_nFolderId), m_strFolder);
}

int CDocumentBackups::NextFolderId() const {
    return TakeNumber(kSettings, kNextFolderId, Settings().folder);
}

void CDocumentBackups::ResetFolderIds() {
    const common::CRegistryManager reg;
    reg.DeleteKey(kFolders);
    reg.WriteProfileInt(kSettings, kNextFolderId, 0);
}
