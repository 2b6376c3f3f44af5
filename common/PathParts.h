#pragma once
// Splits a path once into drive, directory, file name and extension. POSIX paths have no drive;
// the directory keeps its trailing '/'; the extension keeps its dot.
#include <QString>

class CPathParts {
public:
    explicit CPathParts(const QString& path = {});
    virtual ~CPathParts() = default;

    QString GetDrive() const { return m_strDrive; }
    QString GetDirectory() const { return m_strDirectory; }
    QString GetFileName() const { return m_strFileName; }
    QString GetExtension() const { return m_strExtension; }
    // Drive and directory: the folder that holds the file, with its trailing '/'.
    QString GetFolderPart() const { return m_strDrive + m_strDirectory; }
    // Name and extension.
    QString GetFileNamePart() const { return m_strFileName + m_strExtension; }

private:
    QString m_strDrive;
    QString m_strDirectory;
    QString m_strFileName;
    QString m_strExtension;
};
