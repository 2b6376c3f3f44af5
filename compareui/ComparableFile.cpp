#include "compareui/ComparableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

namespace compareui {
namespace {

bool IsRegular(const struct stat& info) {
    return S_ISREG(info.st_mode);
}

}  // namespace

// A device is never opened (opening some has effects of its own); the open file is asked again, in
// case the path changed in between.
bool IsComparableFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !IsRegular(info)) return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const bool regular = ::fstat(fd, &info) == 0 && IsRegular(info);
    ::close(fd);
    return regular;
}

}  // namespace compareui
