#pragma once
// The one path through which the program writes a file. No Qt in it: Qt-free libraries save through it too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Writes a file beside its target and renames it over the target only when every byte is on disk.
//
// Where a rename would change the file's identity (a file with more than one link, an owner or group
// the process cannot give a new file) or the folder cannot take a new file, the bytes are written into
// the target itself: the new bytes are held until Commit, space is reserved first, and on a failure
// the old bytes are written back, so the target keeps its old content.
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
    std::string ErrorText() const;         // strerror text of it, for messages

    // True when Open chose to write into the target itself rather than rename over it.
    bool WritesInPlace() const { return m_inPlace; }

private:
    enum class TemporaryResult { kOpened, kFailed, kWriteInPlace };
    bool Fail(int error);
    TemporaryResult OpenTemporary(bool replaces, unsigned owner, unsigned group, unsigned mode);
    bool OpenInPlace();
    bool CopyToTemporary(int sourceFd, std::uint64_t offset, std::uint64_t length, int* error);
    bool CommitRename();
    bool CommitInPlace();
    void CloseTemporary();

    std::string m_target;
    std::string m_temporary;
    std::string m_pending;  // new bytes held for an in-place write
    int m_fd = -1;
    int m_error = 0;
    bool m_inPlace = false;
    bool m_open = false;
};

// Writes a whole buffer through CAtomicSave; on failure fills *errorText when given.
bool SaveFileAtomically(const std::string& targetPath, std::string_view bytes,
                        std::string* errorText = nullptr);

}  // namespace platform
