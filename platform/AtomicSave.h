#pragma once
// The one path through which the program writes a file. No Qt in it: Qt-free libraries save through it too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class CSaveJournal;
class CSaveTemporary;

// Writes a file beside its target and renames it over the target only when every byte is on disk.
// The file has no name until then where the file system allows, so a crash leaves nothing behind;
// elsewhere the next save of the target removes what a crash left.
//
// Where a rename would change the file's identity (a file with more than one link, an owner or group
// the process cannot give a new file) or the folder cannot take a new file, the bytes are written into
// the target itself, streamed, after its old bytes are on disk in a journal: a failure puts them back
// at once, a crash at the next start (RecoverInterruptedSaves), so the target holds its old bytes or
// its new ones, never a mix.
class CAtomicSave {
public:
    explicit CAtomicSave(std::string targetPath);  // path as bytes (not necessarily UTF-8)
    ~CAtomicSave();                                // aborts (unlinks the temporary) unless committed
    CAtomicSave(const CAtomicSave&) = delete;
    CAtomicSave& operator=(const CAtomicSave&) = delete;

    bool Open();                                     // temporary beside the target, O_CLOEXEC
    bool Write(const void* data, std::size_t size);  // loops over short writes, EINTR; checks each
    // Appends length bytes of the open file sourceFd from offset. The kernel copies them file to file
    // where it can (no pass through this process); elsewhere they are read and written, each step
    // checked. Fails with ENODATA when the source ends before them.
    bool CopyFrom(int sourceFd, std::uint64_t offset, std::uint64_t length);
    bool Commit();  // fsync checked, owner/group/mode of the replaced file kept, rename, fsync folder
    void Abort();
    int Error() const { return m_error; }  // errno of the first failure (0 when none)
    std::string ErrorText() const;         // strerror text of it, for messages, naming any file kept aside

    // True when Open chose to write into the target itself rather than rename over it.
    bool WritesInPlace() const { return m_inPlace; }

private:
    enum class TemporaryResult { kOpened, kFailed, kWriteInPlace };
    bool Fail(int error);
    bool FailWriting(int error);
    TemporaryResult OpenTemporary(bool replaces, unsigned owner, unsigned group, unsigned mode);
    bool OpenInPlace();
    bool IsTarget(int fd) const;
    void NoteWritten();
    bool CommitRename();
    bool CommitInPlace();
    void PutOldBytesBack();
    void CloseTemporary();

    std::string m_target;
    std::unique_ptr<CSaveTemporary> m_temporary;
    std::unique_ptr<CSaveJournal> m_journal;  // the old bytes of an in-place write
    std::uint64_t m_targetDevice = 0;
    std::uint64_t m_targetInode = 0;
    int m_fd = -1;  // the temporary, or the target itself when written in place
    int m_error = 0;
    std::string m_keptAt;  // the old bytes of an in-place write that could not be put back
    bool m_inPlace = false;
    bool m_written = false;  // a byte of the target written in place
    bool m_open = false;
};

// Writes a whole buffer through CAtomicSave; on failure fills *errorText when given.
bool SaveFileAtomically(const std::string& targetPath, std::string_view bytes,
                        std::string* errorText = nullptr);

}  // namespace platform
