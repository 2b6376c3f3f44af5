#include "common/SettingsStore.h"

#include "common/RegistryNames.h"
#include "platform/AtomicSaveQt.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <unistd.h>

#include <algorithm>
#include <string>

namespace common {
namespace {

constexpr QChar kSectionSeparator = u'\\';
constexpr QChar kGroupSeparator = u'/';

QString Join(const QString& group, const QString& name) {
    return group.isEmpty() ? name : group + kGroupSeparator + name;
}

// Lists the direct child groups or keys of a group; the caller holds the store's lock.
QStringList Children(QSettings& settings, const QString& group, bool groups) {
    settings.beginGroup(group);
    QStringList names = groups ? settings.childGroups() : settings.childKeys();
    settings.endGroup();
    return names;
}

std::optional<QString> FindName(const QStringList& stored, const QString& logical,
                                Qt::CaseSensitivity cs = Qt::CaseInsensitive) {
    for (const QString& name : stored) {
        if (UnescapeRegistryName(name).compare(logical, cs) == 0) return name;
    }
    return std::nullopt;
}

// The first line (1-based) that the settings parser would drop or mangle without a word: one with a
// NUL or another control byte, bytes that are not UTF-8, or text that is neither a section, a
// value, a comment nor blank. 0 when there is none.
int FirstJunkLine(QByteArray bytes) {
    constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(kUtf8Mark)) bytes.remove(0, 3);
    int number = 0;
    for (const QByteArray& raw : bytes.split('\n')) {
        ++number;
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const bool control = std::any_of(line.begin(), line.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && byte != '\t') || byte == 0x7F;
        });
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(line);
        if (control || utf8.hasError()) return number;
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')) continue;
        if (trimmed.startsWith(u'[') || trimmed.contains(u'=')) continue;
        return number;
    }
    return 0;
}

// A folder, FIFO or device in the file's place is no settings file (and reading a FIFO by name would
// wait for a writer).
bool IsReadableRegularFile(const QString& path) {
    const platform::RegularFile file = platform::OpenRegularFile(QFile::encodeName(path).constData());
    if (!file.ok()) return false;
    ::close(file.fd);
    return true;
}

std::unique_ptr<QSettings> OpenSettings(const QString& path) {
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setFallbacksEnabled(false);
    return settings;
}

QString DescribeFailure(QSettings::Status status, const QString& path) {
    const QString what = status == QSettings::AccessError
                             ? QStringLiteral("The settings file %1 cannot be read.")
                             : QStringLiteral("The settings file %1 is damaged.");
    return what.arg(path) +
           QStringLiteral(" Scrivora starts with its default settings and leaves the file unchanged.");
}

}  // namespace

CSettingsStore::CSettingsStore(const QString& filePath, Missing missing, const Seeder& seeder)
    : m_strPath(filePath) {
    const QFileInfo info(filePath);
    const bool existed = info.exists();
    if (!existed && missing == Missing::LeaveAlone) m_bWritable = false;
    const bool unreadable = existed && !IsReadableRegularFile(filePath);
    if (unreadable) {
        m_bWritable = false;
        m_strLoadError = DescribeFailure(QSettings::AccessError, filePath);
    }
    if (!existed && m_bWritable) QDir().mkpath(info.absolutePath());
    // The settings object reads the file by name: it is not given one that cannot be read.
    m_settings = OpenSettings(unreadable ? QString() : filePath);
    if (m_strLoadError.isEmpty() && m_settings->status() != QSettings::NoError) {
        m_bWritable = false;
        m_strLoadError = DescribeFailure(m_settings->status(), filePath);
    }
    if (!m_strLoadError.isEmpty()) m_bReadable = false;
    if (existed && m_bReadable) KeepCopyOfJunk();
    if (!existed && m_bWritable && seeder) seeder(*this);
}

CSettingsStore::~CSettingsStore() {
    if (m_bWritable) m_settings->sync();
}

// The settings parser drops what it cannot read, and the next write would lose it for good: the
// file as it was is copied aside first, or, when that fails, never written.
void CSettingsStore::KeepCopyOfJunk() {
    std::string read;
    if (!platform::ReadRegularFile(QFile::encodeName(m_strPath).toStdString(), &read)) return;
    const QByteArray bytes = QByteArray::fromStdString(read);
    const int line = FirstJunkLine(bytes);
    if (line == 0) return;
    const QString copy = m_strPath + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString error;
    const QString problem =
        QStringLiteral("The settings file %1 holds bytes that are not settings (line %2).")
            .arg(QDir::toNativeSeparators(m_strPath))
            .arg(line);
    if (platform::SaveFileAtomically(copy, bytes, &error)) {
        m_strLoadError =
            problem + QStringLiteral(" Scrivora reads what it can and keeps the file as it was in %1.")
                          .arg(QDir::toNativeSeparators(copy));
        return;
    }
    m_bWritable = false;
    m_strLoadError =
        problem +
        QStringLiteral(" It could not be copied aside (%1), so Scrivora leaves it unchanged.").arg(error);
}

QString CSettingsStore::WriteError() {
    std::lock_guard lock(m_mutex);
    NoteWriteFailureLocked(false);
    return m_strWriteError;
}

// The settings object may also write on its own, from the event loop, and its status keeps only
// the first problem it met, so the status is looked at whenever the store is asked. A read of the
// file that met text the parser cannot take (junk, already copied aside) is no failure; a write
// removes that text, so junk still there right after a sync of changes means the write failed
// (before that sync the changes may simply not have been written yet). Once the file is clean a
// fresh settings object forgets the old status, so a later failure shows.
void CSettingsStore::NoteWriteFailureLocked(bool justSynced) {
    if (!m_strWriteError.isEmpty() || !m_bWritable) return;
    const QSettings::Status status = m_settings->status();
    if (status == QSettings::NoError) return;
    if (status == QSettings::FormatError) {
        QFile file(m_strPath);
        const bool junkLeft = !file.open(QIODevice::ReadOnly) || FirstJunkLine(file.readAll()) != 0;
        if (!junkLeft) {
            m_settings = OpenSettings(m_strPath);
            m_bChanged = false;
        }
        if (!junkLeft || !m_bChanged || !justSynced) return;
    }
    m_strWriteError =
        QStringLiteral("The settings could not be written to %1.").arg(QDir::toNativeSeparators(m_strPath));
}

QString CSettingsStore::ResolveGroupLocked(const QString& section) {
    QString group;
    for (const QString& part : section.split(kSectionSeparator, Qt::SkipEmptyParts)) {
        const auto stored = FindName(Children(*m_settings, group, true), part);
        group = Join(group, stored ? *stored : EscapeRegistryName(part));
    }
    return group;
}

std::optional<QString> CSettingsStore::FindKeyLocked(const QString& group, const QString& value) {
    const auto stored = FindName(Children(*m_settings, group, false), value, ValueNameCase(group));
    if (!stored) return std::nullopt;
    return Join(group, *stored);
}

std::optional<QVariant> CSettingsStore::Read(const QString& section, const QString& value) {
    std::lock_guard lock(m_mutex);
    if (!m_bReadable) return std::nullopt;
    const auto key = FindKeyLocked(ResolveGroupLocked(section), value);
    if (!key) return std::nullopt;
    return m_settings->value(*key);
}

bool CSettingsStore::Write(const QString& section, const QString& value, const QVariant& data) {
    std::lock_guard lock(m_mutex);
    if (!m_bWritable) return false;
    const QString group = ResolveGroupLocked(section);
    const QString key = FindKeyLocked(group, value).value_or(Join(group, EscapeRegistryName(value)));
    m_settings->setValue(key, data);
    m_bChanged = true;
    return true;
}

QStringList CSettingsStore::ValueNames(const QString& section) {
    std::lock_guard lock(m_mutex);
    QStringList names;
    if (!m_bReadable) return names;
    for (const QString& stored : Children(*m_settings, ResolveGroupLocked(section), false))
        names << UnescapeRegistryName(stored);
    names.sort();
    return names;
}

bool CSettingsStore::DeleteValue(const QString& section, const QString& value) {
    std::lock_guard lock(m_mutex);
    if (!m_bWritable) return false;
    const auto key = FindKeyLocked(ResolveGroupLocked(section), value);
    if (!key) return false;
    m_settings->remove(*key);
    m_bChanged = true;
    return true;
}

bool CSettingsStore::DeleteSection(const QString& section) {
    std::lock_guard lock(m_mutex);
    if (!m_bWritable || section.isEmpty()) return false;
    m_settings->remove(ResolveGroupLocked(section));
    m_bChanged = true;
    return true;
}

bool CSettingsStore::Sync() {
    std::lock_guard lock(m_mutex);
    if (!m_bWritable) return false;
    m_settings->sync();
    NoteWriteFailureLocked(true);
    if (m_settings->status() == QSettings::NoError) m_bChanged = false;
    return m_strWriteError.isEmpty();
}

}  // namespace common
