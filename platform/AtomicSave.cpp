#include "platform/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

CAtomicSave::CAtomicSave(std::string targetPath) : m_target(std::move(targetPath)) {}

CAtomicSave::~CAtomicSave() {
    if (!m_committed) Abort();
}

bool CAtomicSave::Fail(int error) {
    if (m_error == 0) m_error = error;
    return false;
}

bool CAtomicSave::Open() {
    if (m_fd >= 0 || m_target.empty()) return Fail(EINVAL);
    std::string pattern = m_target + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) return Fail(errno);
    m_temporary = pattern;
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0) {
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) (void)::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) return Fail(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(m_fd, 0666 & ~mask) != 0) return Fail(errno);
    }
    return true;
}

bool CAtomicSave::Write(const void* data, std::size_t size) {
    if (m_fd < 0) return Fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(m_fd, bytes, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool CAtomicSave::Commit() {
    if (m_fd < 0 || m_error != 0) return Fail(m_error ? m_error : EBADF);
    if (::fsync(m_fd) != 0) return Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return Fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) return Fail(errno);
    m_committed = true;
    const int folder = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void CAtomicSave::Abort() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty() && !m_committed) ::unlink(m_temporary.c_str());
}

std::string CAtomicSave::ErrorText() const {
    return m_error ? std::strerror(m_error) : std::string();
}

bool SaveFileAtomically(const std::string& targetPath, std::string_view bytes, std::string* errorText) {
    CAtomicSave save(targetPath);
    if (save.Open() && save.Write(bytes.data(), bytes.size()) && save.Commit()) return true;
    if (errorText) *errorText = save.ErrorText();
    return false;
}

}  // namespace platform
