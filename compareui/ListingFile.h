#pragma once
// The temporary file that one comparison writes its listing into: a fresh, empty file with the
// prefix "wdf" in the temporary folder, readable by this user only (it holds the text of both
// files). Its name is removed as soon as it is made: the comparison reaches the file through this
// object's descriptor, so neither a crash leaves the text behind nor can anything put in place of
// the name in a shared temporary folder take the listing. The file goes with the object.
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

    // The path as the comparison window takes it: the descriptor's own entry under /proc/self/fd.
    const QByteArray& Path() const { return m_path; }

private:
    CListingFile(int fd, QByteArray path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd;
    QByteArray m_path;
};

}  // namespace compareui
