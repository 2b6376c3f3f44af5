#include "platform/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CAtomicSave::CAtomicSave(std::string targetPath) : m_target(std::move(targetPath)) {}

CAtomicSave::~CAtomicSave() {
    if (!m_committed) Abort();
}

bool CAtomicSave::Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
    return false;
}

bool CAtomicSave::Open() {
    if (m_fd >= 0 || m_committed) return Fail(EINVAL);
    std::string pattern = FolderOf(m_target) + "/." + NameOf(m_target) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail(errno);
    m_fd = fd;
    m_temporary = name.data();
    return true;
}

bool CAtomicSave::Write(const void* data, std::size_t size) {
    if (m_fd < 0) return Fail(EBADF);
    if (m_error != 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(m_fd, p, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        if (written == 0) return Fail(ENOSPC);
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The replaced file's group (and owner, where allowed) and mode carry over to the new one.
bool CAtomicSave::Commit() {
    if (m_fd < 0 || m_error != 0) return Fail(m_error != 0 ? m_error : EBADF);
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0) {
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) return Fail(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(m_fd, 0666 & ~mask) != 0) return Fail(errno);
    }
    if (::fsync(m_fd) != 0) return Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) return Fail(errno);
    m_committed = true;
    const int folder = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        const bool synced = ::fsync(folder) == 0;
        const int error = errno;
        ::close(folder);
        if (!synced) return Fail(error);
    }
    return true;
}

void CAtomicSave::Abort() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty() && !m_committed) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

int CAtomicSave::Error() const {
    return m_error;
}

std::string CAtomicSave::ErrorText() const {
    return m_error == 0 ? std::string() : std::string(std::strerror(m_error));
}

bool SaveFileAtomically(const std::string& targetPath, std::string_view bytes, std::string* errorText) {
    CAtomicSave save(targetPath);
    const bool ok = save.Open() && save.Write(bytes.data(), bytes.size()) && save.Commit();
    if (!ok && errorText) *errorText = save.ErrorText();
    return ok;
}

}  // namespace platform
