#include "platform/SaveJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/FileCopy.h"
#include "platform/SaveCrashPoint.h"
#include "platform/SaveRecovery.h"
#include "platform/SaveTemporary.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'S', 'C', 'R', 'V', 'J', 'N', 'L', '2'};
constexpr char kJournalSuffix[] = ".journal";
constexpr char kPointerSuffix[] = ".pointer";
constexpr char kKeptSuffix[] = ".kept";
constexpr std::uint64_t kMaxPathLength = 64 * 1024;
// The old bytes may be private: only their owner reads the journal.
constexpr unsigned kPrivateMode = 0600;

// The header ends the journal, after the old bytes and the target's path: cut back to the old
// bytes, the journal is a copy of the old file, made without room on a full disk.
struct SHeader {
    char magic[8];
    std::uint64_t device;
    std::uint64_t inode;
    std::uint64_t oldLength;
    std::uint64_t pathLength;
};

std::string JournalPrefix() {
    return SaveJournalFolder() + "/save.";
}

// Old bytes back over the target at its start, cut to their length, synced.
bool PutBack(int journalFd, std::uint64_t oldLength, int targetFd, int* error) {
    if (::lseek(targetFd, 0, SEEK_SET) != 0) {
        *error = errno;
        return false;
    }
    if (!CopyRange(journalFd, 0, targetFd, oldLength, error)) return false;
    PassSaveStep();
    if (::ftruncate(targetFd, static_cast<off_t>(oldLength)) != 0) {
        *error = errno;
        return false;
    }
    return Sync(targetFd, error);
}

bool ReadHeader(int fd, SHeader* header, std::string* target) {
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < sizeof(*header)) return false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (!ReadExactly(fd, reinterpret_cast<char*>(header), sizeof(*header), size - sizeof(*header), &error) ||
        std::memcmp(header->magic, kMagic, sizeof(kMagic)) != 0 || header->pathLength > kMaxPathLength ||
        header->oldLength > size || size != sizeof(*header) + header->pathLength + header->oldLength) {
        return false;
    }
    target->resize(static_cast<std::size_t>(header->pathLength));
    return ReadExactly(fd, target->data(), target->size(), header->oldLength, &error);
}

// Cuts the journal at path back to its old bytes and names it path + ".kept" (where the rename
// fails it keeps its own name, no longer a journal).
bool KeepOldBytesAside(int fd, const std::string& path, std::uint64_t oldLength, std::string* keptAt) {
    int error = 0;
    if (::ftruncate(fd, static_cast<off_t>(oldLength)) != 0 || !Sync(fd, &error)) return false;
    *keptAt = path + kKeptSuffix;
    if (::rename(path.c_str(), keptAt->c_str()) != 0) *keptAt = path;
    SyncFolder(FolderOf(path));
    return true;
}

// The recovery runs in another process, from another folder and with other descriptors: the paths
// it reads (the target's, the journal's) are absolute and hold no /proc/self/fd folder.
std::string AbsolutePath(const std::string& path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string absolute = real;
        std::free(real);
        return absolute;
    }
    if (!path.empty() && path.front() == '/') return path;
    char* folder = ::getcwd(nullptr, 0);
    if (!folder) return path;
    std::string absolute = std::string(folder) + "/" + path;
    std::free(folder);
    return absolute;
}

// A path another process can open as it stands.
bool IsFindable(const std::string& path) {
    return !path.empty() && path.front() == '/' && path.rfind("/proc/", 0) != 0;
}

// The journal cannot be opened, though it may still exist: its folder is missing or out of reach
// (a drive not mounted yet, a folder not searchable).
bool MayStillExist(const std::string& path, int openError) {
    struct stat folder {};
    return openError != ENOENT || ::stat(FolderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode);
}

// Puts the old bytes back over the target the journal names, only where it is still that file;
// otherwise says why not.
bool PutBackInto(int journalFd, const SHeader& header, SRecoveredSave* save) {
    const int targetFd = ::open(save->target.c_str(), O_RDWR | O_CLOEXEC);
    if (targetFd < 0) {
        save->error = errno;
        save->why = save->error == ENOENT ? KeptBecause::kGone : KeptBecause::kNotWritten;
        return false;
    }
    struct stat st {};
    bool restored = false;
    if (::fstat(targetFd, &st) != 0 || st.st_dev != header.device || st.st_ino != header.inode) {
        save->why = KeptBecause::kChanged;
    } else if (PutBack(journalFd, header.oldLength, targetFd, &save->error)) {
        restored = true;
    } else {
        save->why = KeptBecause::kNotWritten;
    }
    ::close(targetFd);
    return restored;
}

}  // namespace

CSaveJournal::CSaveJournal() = default;

CSaveJournal::~CSaveJournal() {
    // Closed without removing: a journal not yet named goes with its descriptor, a named one stays
    // for the recovery at the next start.
    if (m_file && !m_name.empty() && m_file->Name() == m_name) m_file->ForgetName();
    if (m_pointer) m_pointer->ForgetName();
}

bool CSaveJournal::Keep(const std::string& givenTarget, int targetFd, int* error) {
    const std::string target = AbsolutePath(givenTarget);
    // A journal beside a target without a lasting path could not be found again.
    bool beside = IsFindable(target);
    if (beside) {
        m_file = std::make_unique<CSaveTemporary>(TemporaryPrefix(target));
        m_name = NewTemporaryName(TemporaryPrefix(target)) + kJournalSuffix;
        beside = Fill(target, targetFd, error);
    }
    if (!beside) {
        // The target's folder takes no file or has no room: the program's own folder may.
        int folderError = 0;
        if (!MakeFolders(SaveJournalFolder(), &folderError)) return false;
        RemoveStaleTemporaries(JournalPrefix());
        m_file = std::make_unique<CSaveTemporary>(JournalPrefix());
        m_name = NewTemporaryName(JournalPrefix()) + kJournalSuffix;
        *error = 0;
        if (!Fill(target, targetFd, error)) return false;
    }
    return (!beside || Point(error)) && Name(error);
}

bool CSaveJournal::Fill(const std::string& target, int targetFd, int* error) {
    struct stat st {};
    if (!m_file->Create(O_RDWR, error, kPrivateMode)) return false;
    if (::fstat(targetFd, &st) != 0) {
        *error = errno;
        m_file->Discard();
        return false;
    }
    SHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.device = st.st_dev;
    header.inode = st.st_ino;
    header.oldLength = static_cast<std::uint64_t>(st.st_size);
    header.pathLength = target.size();
    m_oldLength = header.oldLength;
    const int fd = m_file->Fd();
    if (CopyRange(targetFd, 0, fd, m_oldLength, error) && WriteAll(fd, target.data(), target.size(), error) &&
        WriteAll(fd, reinterpret_cast<const char*>(&header), sizeof(header), error) && Sync(fd, error)) {
        return true;
    }
    m_file->Discard();
    return false;
}

// Recorded in the journal folder before the journal is named, so that start-up finds it.
bool CSaveJournal::Point(int* error) {
    const std::string folder = SaveJournalFolder();
    if (!MakeFolders(folder, error)) return false;
    RemoveStaleTemporaries(JournalPrefix());
    m_pointer = std::make_unique<CSaveTemporary>(JournalPrefix());
    if (m_pointer->Create(O_WRONLY, error, kPrivateMode) &&
        WriteAll(m_pointer->Fd(), m_name.data(), m_name.size(), error) && Sync(m_pointer->Fd(), error) &&
        m_pointer->LinkAs(NewTemporaryName(JournalPrefix()) + kPointerSuffix, error)) {
        SyncFolder(folder);
        return true;
    }
    m_pointer->Discard();
    return false;
}

bool CSaveJournal::Name(int* error) {
    if (m_file->LinkAs(m_name, error)) {
        SyncFolder(FolderOf(m_name));
        return true;
    }
    m_file->Discard();
    if (m_pointer) m_pointer->Discard();
    return false;
}

bool CSaveJournal::CopyOld(std::uint64_t offset, int to, std::uint64_t length, int* error) const {
    if (offset > m_oldLength || length > m_oldLength - offset) {
        *error = ENODATA;
        return false;
    }
    return CopyRange(m_file->Fd(), offset, to, length, error);
}

bool CSaveJournal::Restore(int targetFd, int* error) const {
    return PutBack(m_file->Fd(), m_oldLength, targetFd, error);
}

bool CSaveJournal::KeepAside(std::string* keptAt) {
    if (!KeepOldBytesAside(m_file->Fd(), m_name, m_oldLength, keptAt)) return false;
    m_file->ForgetName();
    m_file->Discard();
    m_name.clear();
    if (m_pointer) {
        m_pointer->Discard();
        SyncFolder(SaveJournalFolder());
    }
    return true;
}

void CSaveJournal::Remove() {
    m_file->Discard();
    SyncFolder(FolderOf(m_name));
    m_name.clear();
    if (m_pointer) {
        m_pointer->Discard();
        SyncFolder(SaveJournalFolder());
    }
}

CSaveJournal::Recovery CSaveJournal::Recover(const std::string& path, SRecoveredSave* save) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return MayStillExist(path, errno) ? Recovery::kUnreachable : Recovery::kNone;
    struct stat own {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Recovery::kBusy;
    }
    // Removed by its save between the open and the lock: that save finished.
    if (::fstat(fd, &own) != 0 || own.st_nlink == 0) {
        ::close(fd);
        return Recovery::kNone;
    }
    SHeader header{};
    Recovery result = Recovery::kKept;
    if (!ReadHeader(fd, &header, &save->target)) {
        // Which bytes are old is unknown: the file stays whole, beside its old name.
        save->target.clear();
        save->why = KeptBecause::kUnreadable;
        save->keptAt = path + kKeptSuffix;
        if (::rename(path.c_str(), save->keptAt.c_str()) != 0) save->keptAt = path;
    } else if (PutBackInto(fd, header, save)) {
        ::unlink(path.c_str());
        SyncFolder(FolderOf(path));
        result = Recovery::kRestored;
    } else if (!KeepOldBytesAside(fd, path, header.oldLength, &save->keptAt)) {
        result = Recovery::kUnreachable;
    }
    ::close(fd);
    return result;
}

}  // namespace platform
