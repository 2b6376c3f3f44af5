#pragma once
// One settings file, kept open for the life of the process: every sync rewrites the whole file, so
// the program holds one object per file instead of one per access. Section and value names are
// matched without regard to case, as the registry matches them.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace common {

class CSettingsStore {
public:
    enum class Missing { Create, LeaveAlone };
    // Called once, before anything is read, when the file did not exist yet.
    using Seeder = std::function<void(CSettingsStore&)>;

    CSettingsStore(const QString& filePath, Missing missing, const Seeder& seeder = {});
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    std::optional<QVariant> Read(const QString& section, const QString& value);
    bool Write(const QString& section, const QString& value, const QVariant& data);
    // Value names of the section, sorted; empty when the section is missing.
    QStringList ValueNames(const QString& section);
    bool DeleteValue(const QString& section, const QString& value);
    bool DeleteSection(const QString& section);
    // Writes pending changes and takes in what other processes wrote. False when the store cannot be
    // written or a write of it has failed.
    bool Sync();

    // A file that could not be read is never written, and nothing half-read from it is used: every
    // read then gives its default.
    bool IsWritable() const { return m_bWritable; }
    // Empty, or a sentence for the user about the file as it was found: unreadable, damaged, or
    // holding bytes that are no settings text (a copy of the file as it was is then kept aside
    // before anything rewrites it).
    const QString& LoadError() const { return m_strLoadError; }
    // Empty until a write of the file fails; then a sentence that says so.
    QString WriteError();
    const QString& FilePath() const { return m_strPath; }

private:
    void KeepCopyOfJunk();
    QString ResolveGroupLocked(const QString& section);
    std::optional<QString> FindKeyLocked(const QString& group, const QString& value);
    void NoteWriteFailureLocked(bool justSynced);

    QString m_strPath;
    std::unique_ptr<QSettings> m_settings;
    bool m_bReadable = true;
    bool m_bWritable = true;
    // Changes made since the last write known to have succeeded.
    bool m_bChanged = false;
    QString m_strLoadError;
    QString m_strWriteError;
    std::mutex m_mutex;
};

}  // namespace common
