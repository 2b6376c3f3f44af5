#pragma once
// The backup store of text documents: one folder per document below the backup root, numbered
// byte copies of the document's file made before each save, and bookkeeping in the registry
// ("BackupSettings" \ "NextFolderId", and in "BackupFolders" each document path's folder number
// and each folder number's next backup number). CDocumentBackups is one document's manager.
//
// Only files and folders that the store itself names (decimal numbers) are ever listed or deleted,
// so a backup root that the user pointed at a folder of their own loses nothing else.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The main frame's backup settings; folder is the backup root (a relative one lies inside the
// user's data folder, an empty one is the default store).
struct BackupSettings {
    bool enabled = true;
    QString folder;
    int versions = 1;
    bool deleteOnExit = false;
};

struct BackupEntry {
    std::int64_t time = 0;  // seconds since 1970-01-01 UTC
    QString path;
};

class CDocumentBackups {
public:
    using SettingsSource = std::function<BackupSettings()>;

    // Reads the settings at every use from the text host (backups off without one), or from source.
    CDocumentBackups();
    explicit CDocumentBackups(SettingsSource source);

    bool IsActive() const;
    // Attaches to a document file: looks up or allocates its folder, lists and prunes its backups.
    // Does nothing while backups are off.
    void AttachToDocument(const QString& path);
    // Copies the attached document's file into the next numbered backup. A failure is shown as
    // "failed with error %d: %s" and changes nothing else; the caller's save goes on.
    bool MakeBackup();
    // Brings the list down to the kept number of versions; forgets the store while backups are off.
    void Prune();
    void Reset();
    // At document close, when backups are on and "DeleteOnExit" is set: deletes this document's
    // backups, its folder and its bookkeeping.
    void DeleteDocumentBackups();
    // Deletes every document folder of the store and the bookkeeping. Lists are not touched.
    // Returns 0 on success.
    int DeleteAllBackups();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    BackupEntry GetEntry(int index) const { return m_entries.at(static_cast<size_t>(index)); }
    QString GetDocumentPath() const { return m_strDocumentPath; }
    QString GetFolder() const { return m_strFolder; }
    int GetFolderId() const { return m_nFolderId; }

    void ScanBackupFolder(const QString& folder);
    void AddEntry(const QString& path, std::int64_t time);
    // The counters of the registry, never below the highest number on disk + 1; -1 when no 32-bit
    // number is left.
    int NextBackupNumber() const;
    int NextFolderId() const;
    static void ResetFolderIds();
    // The backup root that the settings name, as an absolute path.
    static QString ResolveRoot(const QString& folder);
    // True when the root is missing or holds nothing but the store's numbered folders with their
    // numbered files: a root the user pointed at a folder of their own is not wiped as a whole.
    static bool HoldsOnlyBackups(const QString& root);

private:
    BackupSettings Settings() const;

    SettingsSource m_source;
    std::vector<BackupEntry> m_entries;
    QString m_strFolder;
    QString m_strDocumentPath;
    int m_nFolderId = -1;
};
