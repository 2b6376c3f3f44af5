#include "common/Utf8Cut.h"

namespace common {
namespace {

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

qsizetype Utf8PrefixLength(const QByteArray& bytes, qsizetype maxBytes) {
    if (maxBytes <= 0) return 0;
    if (bytes.size() <= maxBytes) return bytes.size();
    // The byte just behind the cut starts a character unless it continues one.
    qsizetype cut = maxBytes;
    while (cut > 0 && IsContinuation(bytes[cut])) --cut;
    return cut;
}

QByteArray CutUtf8(const QString& text, qsizetype maxBytes) {
    QByteArray bytes = text.toUtf8();
    bytes.truncate(Utf8PrefixLength(bytes, maxBytes));
    return bytes;
}

}  // namespace common
