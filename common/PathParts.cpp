/*
 * Splits a path at its last '/' and the rest at its last '.', from the text alone, without looking
 * at the disk.
 */
#include "common/PathParts.h"

namespace {

// A file name or extension longer than a file system allows is cut, on a character boundary.
constexpr qsizetype kMaxPartBytes = 255;

QString CutToBytes(const QString& part) {
    if (part.toUtf8().size() <= kMaxPartBytes) return part;
    QString cut;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < part.size(); ++i) {
        // A surrogate pair is measured and copied as one character, so the cut never halves it.
        // For 200 two-byte characters the result is 127 of them, 254 bytes.
        const qsizetype width = (part[i].isHighSurrogate() && i + 1 < part.size()) ? 2 : 1;
        const qsizetype charBytes = part.mid(i, width).toUtf8().size();
        if (bytes + charBytes > kMaxPartBytes) break;
        cut += part.mid(i, width);
        bytes += charBytes;
        i += width - 1;
    }
    return cut;
}

}  // namespace

CPathParts::CPathParts(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    m_strDirectory = path.left(slash + 1);
    const QString file = path.mid(slash + 1);
    // "b.tar.gz" gives "b.tar" and ".gz"; ".profile" gives an empty name and the extension
    // ".profile".
    const qsizetype dot = file.lastIndexOf(u'.');
    m_strFileName = CutToBytes(dot < 0 ? file : file.left(dot));
    m_strExtension = dot < 0 ? QString() : CutToBytes(file.mid(dot));
}
