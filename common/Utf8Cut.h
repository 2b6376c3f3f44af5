#pragma once
// Fixed-size byte fields hold UTF-8 cut on a character boundary, never in the middle of one.
#include <QByteArray>
#include <QString>

namespace common {

// The length of the longest prefix of bytes that holds at most maxBytes and does not end inside a
// character.
qsizetype Utf8PrefixLength(const QByteArray& bytes, qsizetype maxBytes);
// The text's UTF-8 form cut to at most maxBytes on a character boundary.
QByteArray CutUtf8(const QString& text, qsizetype maxBytes);

}  // namespace common
