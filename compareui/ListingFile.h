#pragma once
// The temporary file that one comparison writes its listing into: a fresh, empty file with the
// prefix "wdf" in the temporary folder, readable by this user only (it holds the text of both
// files). The file is deleted with the object.
#include <QByteArray>
#include <QString>
#include <memory>

namespace compareui {

class CListingFile {
public:
    ~CListingFile();
    CListingFile(const CListingFile&) = delete;
    CListingFile& operator=(const CListingFile&) = delete;

    // A new file, or null with the reason in error.
    static std::unique_ptr<CListingFile> Create(QString& error);

    // The path as the comparison window takes it.
    const QByteArray& Path() const { return m_path; }

private:
    explicit CListingFile(QByteArray path) : m_path(std::move(path)) {}

    QByteArray m_path;
};

}  // namespace compareui
