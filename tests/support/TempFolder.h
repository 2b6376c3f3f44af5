#pragma once
// A fresh folder below the temporary folder (TMPDIR, else /tmp), removed with everything in it,
// read-only parts included.
#include <set>
#include <string>

#ifdef QT_CORE_LIB
#include <QString>
#endif

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    // Writes the bytes to name (its folders made as needed) and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Makes the folder name (and its parents) and returns its path.
    std::string MakeFolder(const std::string& name) const;

#ifdef QT_CORE_LIB
    QString QPath() const {
        return QString::fromStdString(m_path);
    }
    QString QPath(const QString& name) const {
        return QPath() + "/" + name;
    }
#endif

private:
    std::string m_path;
};

// The names in a folder, "." and ".." left out; none when it cannot be read.
std::set<std::string> FolderNames(const std::string& folder);

}  // namespace testsupport
