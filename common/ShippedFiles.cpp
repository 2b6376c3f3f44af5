#include "common/ShippedFiles.h"

#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <string>

namespace common {

namespace {

// Enough waits side by side for the journal to commit them together; each thread costs memory.
constexpr int kCopyThreads = 8;

void Copy(const ShippedCopy& copy) {
    std::string bytes;
    if (!platform::ReadRegularFile(QFile::encodeName(copy.from).toStdString(), &bytes)) return;
    platform::SaveFileAtomically(QFile::encodeName(copy.to).toStdString(), bytes);
}

}  // namespace

// Each copy waits for its own sync; made side by side, the waits overlap and the journal commits
// them together, so a first start is not held up by a hundred syncs in a row.
// A start that finds every copy in place makes no threads.
void CopyMissingShippedFiles(const QList<ShippedCopy>& copies) {
    QList<ShippedCopy> missing;
    for (const ShippedCopy& copy : copies)
        if (!QFileInfo::exists(copy.to)) missing.append(copy);
    if (missing.isEmpty()) return;
    QThreadPool pool;
    pool.setMaxThreadCount(kCopyThreads);
    QtConcurrent::blockingMap(&pool, missing, Copy);
}

}  // namespace common
