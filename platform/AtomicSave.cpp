#include "platform/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/ErrorText.h"
#include "platform/FileCopy.h"
#include "platform/SaveCrashPoint.h"
#include "platform/SaveJournal.h"
#include "platform/SaveTemporary.h"

namespace platform {

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr mode_t kPermissionBits = 07777;
constexpr char kNotPutBack[] = "; the old content could not be put back and is kept in ";

// A save through a symbolic link replaces the file it points at, not the link.
std::string ResolveLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

}  // namespace

CAtomicSave::CAtomicSave(std::string targetPath) : m_target(std::move(targetPath)) {}

CAtomicSave::~CAtomicSave() {
    Abort();
}

bool CAtomicSave::Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
    return false;
}

// Gives the space back at once, or puts the old bytes back, before the caller hears of the failure.
bool CAtomicSave::FailWriting(int error) {
    Fail(error);
    if (m_inPlace)
        PutOldBytesBack();
    else
        CloseTemporary();
    return false;
}

std::string CAtomicSave::ErrorText() const {
    if (m_error == 0) return {};
    if (m_keptAt.empty()) return platform::ErrorText(m_error);
    return platform::ErrorText(m_error) + kNotPutBack + m_keptAt;
}

bool CAtomicSave::Open() {
    if (m_open) return Fail(EBUSY);
    m_error = 0;
    m_keptAt.clear();
    m_inPlace = false;
    m_written = false;
    m_target = ResolveLinks(m_target);
    struct stat st {};
    const bool replaces = ::stat(m_target.c_str(), &st) == 0;
    if (!replaces && errno != ENOENT) return Fail(errno);
    if (replaces && S_ISDIR(st.st_mode)) return Fail(EISDIR);
    if (replaces && !S_ISREG(st.st_mode)) return Fail(EINVAL);
    // A rename would replace a file the user may not write.
    if (replaces && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
    RemoveStaleTemporaries(TemporaryPrefix(m_target));
    if (replaces && st.st_nlink > 1) return OpenInPlace();
    switch (OpenTemporary(replaces, st.st_uid, st.st_gid, st.st_mode & kPermissionBits)) {
        case TemporaryResult::kOpened:
            m_open = true;
            return true;
        case TemporaryResult::kWriteInPlace:
            return OpenInPlace();
        case TemporaryResult::kFailed:
            break;
    }
    return false;
}

CAtomicSave::TemporaryResult CAtomicSave::OpenTemporary(bool replaces, unsigned owner, unsigned group,
                                                        unsigned mode) {
    m_temporary = std::make_unique<CSaveTemporary>(TemporaryPrefix(m_target));
    int error = 0;
    if (!m_temporary->Create(O_WRONLY, &error)) {
        m_temporary.reset();
        // A folder that takes no new file can still have its writable files written in place.
        if (replaces && (error == EACCES || error == EPERM)) return TemporaryResult::kWriteInPlace;
        Fail(error);
        return TemporaryResult::kFailed;
    }
    m_fd = m_temporary->Fd();
    if (!replaces) return TemporaryResult::kOpened;
    struct stat mine {};
    const bool keepsOwner = ::fstat(m_fd, &mine) == 0 &&
                            (mine.st_uid == owner || ::fchown(m_fd, owner, static_cast<gid_t>(-1)) == 0) &&
                            (mine.st_gid == group || ::fchown(m_fd, static_cast<uid_t>(-1), group) == 0) &&
                            ::fchmod(m_fd, mode) == 0;
    if (keepsOwner) return TemporaryResult::kOpened;
    // The new file could not carry the old one's owner, group or mode: write into the old one instead.
    CloseTemporary();
    return TemporaryResult::kWriteInPlace;
}

// Not a byte of the target changes before its old bytes are on disk in the journal.
bool CAtomicSave::OpenInPlace() {
    const int fd = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        return Fail(error);
    }
    int error = 0;
    auto journal = std::make_unique<CSaveJournal>();
    if (!journal->Keep(m_target, fd, &error)) {
        ::close(fd);
        return Fail(error);
    }
    m_journal = std::move(journal);
    m_fd = fd;
    m_targetDevice = st.st_dev;
    m_targetInode = st.st_ino;
    m_inPlace = true;
    m_open = true;
    return true;
}

// A call that failed wrote nothing; one that wrote moved the position, which starts at 0.
void CAtomicSave::NoteWritten() {
    if (m_inPlace && !m_written) m_written = ::lseek(m_fd, 0, SEEK_CUR) != 0;
}

bool CAtomicSave::IsTarget(int fd) const {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == m_targetDevice && st.st_ino == m_targetInode;
}

bool CAtomicSave::Write(const void* data, std::size_t size) {
    if (!m_open) return Fail(EBADF);
    if (m_error != 0) return false;
    int error = 0;
    const bool written = WriteAll(m_fd, static_cast<const char*>(data), size, &error);
    NoteWritten();
    return written || FailWriting(error);
}

bool CAtomicSave::CopyFrom(int sourceFd, std::uint64_t offset, std::uint64_t length) {
    if (!m_open) return Fail(EBADF);
    if (m_error != 0) return false;
    int error = 0;
    // Written over already: the target's own bytes are read from the journal.
    const bool copied = m_inPlace && IsTarget(sourceFd) ? m_journal->CopyOld(offset, m_fd, length, &error)
                                                        : CopyRange(sourceFd, offset, m_fd, length, &error);
    NoteWritten();
    return copied || FailWriting(error);
}

bool CAtomicSave::Commit() {
    if (!m_open) return Fail(EBADF);
    if (m_error != 0) {
        Abort();
        return false;
    }
    const bool done = m_inPlace ? CommitInPlace() : CommitRename();
    Abort();
    return done;
}

bool CAtomicSave::CommitRename() {
    int error = 0;
    if (!Sync(m_fd, &error) || !m_temporary->Link(&error) || !m_temporary->Close(&error)) return Fail(error);
    m_fd = -1;
    PassSaveStep();
    if (::rename(m_temporary->Name().c_str(), m_target.c_str()) != 0) return Fail(errno);
    m_temporary->ForgetName();
    SyncFolder(FolderOf(m_target));
    return true;
}

bool CAtomicSave::CommitInPlace() {
    int error = 0;
    const off_t length = ::lseek(m_fd, 0, SEEK_CUR);
    m_written = true;
    PassSaveStep();
    if (length < 0 || ::ftruncate(m_fd, length) != 0) return FailWriting(errno);
    if (!Sync(m_fd, &error)) return FailWriting(error);
    m_journal->Remove();
    m_journal.reset();
    return true;
}

// Where even that fails, the old bytes are kept aside: a journal left for the next start would undo
// a later save of the file. Only where that fails too, the journal stays for it.
void CAtomicSave::PutOldBytesBack() {
    int error = 0;
    if (m_journal && (!m_written || m_journal->Restore(m_fd, &error))) {
        m_journal->Remove();
    } else if (m_journal) {
        Fail(error);
        m_journal->KeepAside(&m_keptAt);
    }
    m_journal.reset();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

void CAtomicSave::CloseTemporary() {
    m_temporary.reset();
    m_fd = -1;
}

void CAtomicSave::Abort() {
    if (m_inPlace)
        PutOldBytesBack();
    else
        CloseTemporary();
    m_open = false;
}

bool SaveFileAtomically(const std::string& targetPath, std::string_view bytes, std::string* errorText) {
    CAtomicSave save(targetPath);
    const bool saved = save.Open() && save.Write(bytes.data(), bytes.size()) && save.Commit();
    if (!saved && errorText) *errorText = save.ErrorText();
    return saved;
}

}  // namespace platform
