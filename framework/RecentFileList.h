#pragma once
// The recent-file list: the most recent first, kept in the user section "Recent File List" as
// "File1" to "FileN".
#include <QString>
#include <QStringList>

class CWinApp;

class CRecentFileList {
public:
    explicit CRecentFileList(int size) : m_nSize(size) {}

    void ReadList(const CWinApp& app);
    void WriteList(CWinApp& app) const;
    // Moves the path to the top; the oldest entry drops out when the list is full.
    void Add(const QString& path);
    void Remove(int index);
    int GetSize() const { return m_nSize; }
    const QStringList& GetEntries() const { return m_entries; }
    // "&1 /path/file", shortened in the middle when long.
    QString GetDisplayName(int index) const;

private:
    int m_nSize;
    QStringList m_entries;
};
