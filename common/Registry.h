#pragma once
// The program's registry: settings under Software\Mirelight\Scrivora of the user or the machine,
// kept in INI files under XDG_CONFIG_HOME/Mirelight. A section may name sub-keys with '\'; value
// names may hold any character. Integers are 32-bit and read back signed; colours are 0x00BBGGRR.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace common {

enum class RegistryRoot {
    CurrentUser,   // Scrivora.conf
    LocalMachine,  // Scrivora-machine.conf, with the program's shipped defaults on a first start
    ClassesRoot,   // Scrivora-classes.conf: opened, never created
};

// A short-lived accessor over the long-lived store of one root. Every read names the default that a
// missing, unreadable or mistyped value gives. Writes report success; a store whose file could not
// be read refuses every write, so a failed read never overwrites what the user had stored.
class CRegistryManager {
public:
    explicit CRegistryManager(RegistryRoot root = RegistryRoot::CurrentUser) : m_root(root) {}

    int GetProfileInt(const QString& section, const QString& value, int def) const;
    bool WriteProfileInt(const QString& section, const QString& value, int data) const;
    QString GetProfileString(const QString& section, const QString& value, const QString& def = {}) const;
    bool WriteProfileString(const QString& section, const QString& value, const QString& data) const;
    std::uint32_t GetProfileColor(const QString& section, const QString& value, std::uint32_t def) const;
    bool WriteProfileColor(const QString& section, const QString& value, std::uint32_t colour) const;
    QByteArray GetProfileBinary(const QString& section, const QString& value) const;
    bool WriteProfileBinary(const QString& section, const QString& value, const QByteArray& data) const;

    bool HasValue(const QString& section, const QString& value) const;
    // The value names of a section in one fixed order (sorted by name); empty when it is missing.
    QStringList EnumValues(const QString& section) const;
    bool DeleteValue(const QString& section, const QString& value) const;
    // Deletes the section with all its values and sub-keys.
    bool DeleteKey(const QString& section) const;
    // Writes pending changes and reads what other processes wrote since. False when the store cannot
    // be written or a write of it has failed (see WriteError).
    bool Sync() const;

    // False when the file could not be read (or, for ClassesRoot, does not exist).
    bool IsWritable() const;
    QString FilePath() const;
    // Empty, or a sentence for the user about the file as it was found (see CSettingsStore).
    QString LoadError() const;
    // Empty until a write of the file has failed; then a sentence for the user.
    QString WriteError() const;

private:
    RegistryRoot m_root;
};

// Points every root at <folder>/Mirelight/ (an empty folder means XDG_CONFIG_HOME again). Pending
// changes of the old files are written first. Tests use it to keep to a temporary folder.
void SetRegistryFolder(const QString& folder);
// Writes every open store's pending changes.
void SyncRegistry();
// Makes the empty classes file where it is missing, as installing the program does (the store itself
// never creates it); true when the file exists afterwards.
bool CreateClassesRootFile();

}  // namespace common
