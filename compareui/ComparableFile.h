#pragma once
// Whether a path names a file that a comparison can read.
#include <QString>

namespace compareui {

// True for a regular file (also through a link) that this user may open for reading. A folder, a
// FIFO or a device is not comparable: reading one would block or make no sense.
bool IsComparableFile(const QString& path);

}  // namespace compareui
