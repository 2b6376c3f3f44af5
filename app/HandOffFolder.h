#pragma once
// The private folder of the hand-off, which holds the instance lock and the socket: "scrivora" in
// the user's runtime folder (XDG_RUNTIME_DIR) when that is the user's own and closed to others,
// else in the user's cache folder. A folder that is a link, belongs to someone else or is open to
// others is never used, and never changed.
#include <QString>
#include <memory>

class CHandOffFolder {
public:
    // The folder, made when missing; null when no safe folder can be had.
    static std::unique_ptr<CHandOffFolder> Open();
    ~CHandOffFolder();
    CHandOffFolder(const CHandOffFolder&) = delete;
    CHandOffFolder& operator=(const CHandOffFolder&) = delete;

    int Descriptor() const { return m_fd; }
    // A path of an entry that goes through the open folder, so whatever is later put in place of
    // the folder's name is not reached.
    QString EntryPath(const char* name) const;

private:
    explicit CHandOffFolder(int fd) : m_fd(fd) {}

    int m_fd;
};

// Where the folder lies (it need not exist yet); empty when there is no safe place for it.
QString HandOffFolderPath();
