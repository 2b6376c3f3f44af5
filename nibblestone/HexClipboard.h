#pragma once
// What the hex view puts on the clipboard and takes from it. Copies carry the raw bytes in a format
// of their own, so that a paste here is exact, beside a text: hex pairs from the hex column, the
// bytes as Latin-1 characters from the text column. A text pasted into the hex column that is made
// of hex pairs gives their bytes; any other text gives its UTF-8 bytes.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "nibblestone/HexLayout.h"

class QMimeData;

namespace nibblestone {

// More than this is neither copied nor pasted: the clipboard holds whole copies.
inline constexpr qsizetype kClipboardLimit = 16 * 1024 * 1024;

std::unique_ptr<QMimeData> MakeClipboardData(const QByteArray& bytes, HexColumn column);
// The bytes a paste into the column inserts; none when the clipboard holds nothing usable.
std::optional<QByteArray> ClipboardBytes(const QMimeData* data, HexColumn column);
// About how many bytes a paste of the clipboard brings, without converting its text.
qsizetype ClipboardSizeEstimate(const QMimeData* data);
// "4D 5A 90"
QString HexPairs(const QByteArray& bytes);
// The bytes of a text of hex pairs with blanks between pairs; none when it holds anything else or
// an odd digit.
std::optional<QByteArray> ParseHexPairs(const QString& text);

}  // namespace nibblestone
