#include "compareui/ComparableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

#include "platform/RegularFile.h"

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
    const platform::RegularFile file = platform::OpenRegularFile(name.constData());
    if (file.ok()) ::close(file.fd);
    return file.ok();
}

}  // namespace compareui
