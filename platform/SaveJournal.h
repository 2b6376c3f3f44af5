#pragma once
// The old bytes of a file that a save writes in place, kept on disk until the new bytes are.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class CSaveTemporary;
struct SRecoveredSave;

// A journal holds the target's old bytes, then its path, then its device, inode and old length. It is
// named only once all of it is on disk, beside the target where that folder takes a file, else in
// the journal folder; a journal beside the target is first recorded by a pointer file in the
// journal folder, so that start-up finds it with one listing. Both stay locked while the save runs.
class CSaveJournal {
public:
    CSaveJournal();
    ~CSaveJournal();  // closes; what is on disk stays unless Remove ran
    CSaveJournal(const CSaveJournal&) = delete;
    CSaveJournal& operator=(const CSaveJournal&) = delete;

    // Copies the bytes of target (open as targetFd) into a journal, synced and named.
    bool Keep(const std::string& target, int targetFd, int* error);
    // Appends length old bytes from offset at to's position; ENODATA past the old end.
    bool CopyOld(std::uint64_t offset, int to, std::uint64_t length, int* error) const;
    // Writes the old bytes back over targetFd, cuts it to their length and syncs it.
    bool Restore(int targetFd, int* error) const;
    // Removes the journal and its pointer: the target holds whole bytes again.
    void Remove();
    // Where the old bytes could not be put back: keeps them as a file of their own (named in
    // *keptAt) and drops the journal and its pointer, so no later start writes them over the target.
    bool KeepAside(std::string* keptAt);

    enum class Recovery { kNone, kRestored, kKept, kBusy, kUnreachable };
    // Puts back the old bytes a crashed save left in the journal at path. kNone: there is no such
    // journal; kKept: they could not be put back (save->why says why) and stay in save->keptAt; kBusy: a
    // running save holds it; kUnreachable: it cannot be opened (or its old bytes kept aside) now but
    // may exist, for a later start to recover.
    static Recovery Recover(const std::string& path, SRecoveredSave* save);

private:
    bool Fill(const std::string& target, int targetFd, int* error);
    bool Point(int* error);
    bool Name(int* error);

    std::unique_ptr<CSaveTemporary> m_file;
    std::unique_ptr<CSaveTemporary> m_pointer;
    std::string m_name;  // the journal's name once all of it is on disk
    std::uint64_t m_oldLength = 0;
};

}  // namespace platform
