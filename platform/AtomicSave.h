#pragma once
// The one path by which the program writes a file: the bytes go to a temporary file beside the
// target and replace it by a rename only when every write and the sync succeeded, so a failure
// leaves the old file as it was.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Writes a file beside its target and renames it over the target only when every byte is on disk.
class CAtomicSave {
public:
    explicit CAtomicSave(std::string targetPath);  // path as bytes (not necessarily UTF-8)
    ~CAtomicSave();                                // aborts (unlinks the temporary) unless committed
    CAtomicSave(const CAtomicSave&) = delete;
    CAtomicSave& operator=(const CAtomicSave&) = delete;

    bool Open();                                     // temporary beside the target, O_CLOEXEC
    bool Write(const void* data, std::size_t size);  // loops over short writes, EINTR; checks each
    bool Commit();  // fsync checked, owner/group/mode of the replaced file kept, rename, fsync folder
    void Abort();
    int Error() const;              // errno of the first failure (0 when none)
    std::string ErrorText() const;  // strerror text of it, for messages

private:
    bool Fail(int error);

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    int m_error = 0;
    bool m_committed = false;
};

// Writes a whole buffer through CAtomicSave; on failure fills *errorText when given.
bool SaveFileAtomically(const std::string& targetPath, std::string_view bytes,
                        std::string* errorText = nullptr);

}  // namespace platform
