/*
 * Cuts UTF-8 to a byte limit without splitting a character.
 */
#include "common/Utf8Cut.h"

#include "codec/Utf8.h"

namespace common {

qsizetype Utf8PrefixLength(const QByteArray& bytes, qsizetype maxBytes) {
    if (maxBytes <= 0) return 0;
    if (bytes.size() <= maxBytes) return bytes.size();
    return static_cast<qsizetype>(utf8::CompleteLength(bytes.constData(), static_cast<size_t>(maxBytes)));
}

QByteArray CutUtf8(const QString& text, qsizetype maxBytes) {
    // Encoded before the cut because the limit counts bytes, not UTF-16 units: "é" is one unit but
    // two bytes.
    QByteArray bytes = text.toUtf8();
    bytes.truncate(Utf8PrefixLength(bytes, maxBytes));
    return bytes;
}

}  // namespace common
