#include "common/SettingsStore.h"

#include "common/RegistryNames.h"

#include <QDir>
#include <QFileInfo>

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

std::optional<QString> FindNoCase(const QStringList& stored, const QString& logical) {
    for (const QString& name : stored) {
        if (UnescapeRegistryName(name).compare(logical, Qt::CaseInsensitive) == 0) return name;
    }
    return std::nullopt;
}

QString DescribeFailure(QSettings::Status status, const QString& path) {
    if (status == QSettings::AccessError)
        return QStringLiteral("The settings file %1 cannot be read.").arg(path);
    return QStringLiteral("The settings file %1 is damaged.").arg(path);
}

}  // namespace

CSettingsStore::CSettingsStore(const QString& filePath, Missing missing, const Seeder& seeder)
    : m_strPath(filePath) {
    const QFileInfo info(filePath);
    const bool existed = info.exists();
    if (!existed && missing == Missing::LeaveAlone) m_bWritable = false;
    if (existed && !info.isReadable()) {
        m_bWritable = false;
        m_strLoadError = DescribeFailure(QSettings::AccessError, filePath);
    }
    if (!existed && m_bWritable) QDir().mkpath(info.absolutePath());
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    m_settings->setFallbacksEnabled(false);
    if (m_strLoadError.isEmpty() && m_settings->status() != QSettings::NoError) {
        m_bWritable = false;
        m_strLoadError = DescribeFailure(m_settings->status(), filePath);
    }
    if (!existed && m_bWritable && seeder) seeder(*this);
}

CSettingsStore::~CSettingsStore() {
    if (m_bWritable) m_settings->sync();
}

QString CSettingsStore::ResolveGroupLocked(const QString& section) {
    QString group;
    for (const QString& part : section.split(kSectionSeparator, Qt::SkipEmptyParts)) {
        const auto stored = FindNoCase(Children(*m_settings, group, true), part);
        group = Join(group, stored ? *stored : EscapeRegistryName(part));
    }
    return group;
}

std::optional<QString> CSettingsStore::FindKeyLocked(const QString& group, const QString& value) {
    const auto stored = FindNoCase(Children(*m_settings, group, false), value);
    if (!stored) return std::nullopt;
    return Join(group, *stored);
}

std::optional<QVariant> CSettingsStore::Read(const QString& section, const QString& value) {
    std::lock_guard lock(m_mutex);
    if (!m_strLoadError.isEmpty()) return std::nullopt;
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
    return true;
}

QStringList CSettingsStore::ValueNames(const QString& section) {
    std::lock_guard lock(m_mutex);
    QStringList names;
    if (!m_strLoadError.isEmpty()) return names;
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
    return true;
}

bool CSettingsStore::DeleteSection(const QString& section) {
    std::lock_guard lock(m_mutex);
    if (!m_bWritable || section.isEmpty()) return false;
    m_settings->remove(ResolveGroupLocked(section));
    return true;
}

void CSettingsStore::Sync() {
    std::lock_guard lock(m_mutex);
    if (m_bWritable) m_settings->sync();
}

}  // namespace common
