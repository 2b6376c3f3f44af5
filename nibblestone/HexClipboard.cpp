/*
 * Turns bytes into clipboard data and back. A copy holds the bytes twice, raw and as text shaped
 * by the column. A paste tries the raw format first, then hex pairs in the hex column, then the
 * text's UTF-8.
 */
#include "nibblestone/HexClipboard.h"

#include <QMimeData>

namespace nibblestone {
namespace {

const QString kBytesFormat = QStringLiteral("application/x-nibblestone-bytes");

int DigitValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

}  // namespace

QString HexPairs(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() * 3);
    static const char kDigits[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += u' ';
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += QLatin1Char(kDigits[byte >> 4]);
        text += QLatin1Char(kDigits[byte & 0x0F]);
    }
    return text;
}

std::optional<QByteArray> ParseHexPairs(const QString& text) {
    QByteArray bytes;
    // Holds the first digit of a pair, or -1 between pairs. "4D5A" and "4d 5A" both give two
    // bytes; "4 D" fails at the blank and "4D 5" after the loop.
    int high = -1;
    for (QChar c : text) {
        if (c.isSpace()) {
            if (high >= 0) return std::nullopt;
            continue;
        }
        const int digit = DigitValue(c);
        if (digit < 0) return std::nullopt;
        if (high < 0) {
            high = digit;
            continue;
        }
        bytes.append(static_cast<char>(high << 4 | digit));
        high = -1;
    }
    if (high >= 0 || bytes.isEmpty()) return std::nullopt;
    return bytes;
}

std::unique_ptr<QMimeData> MakeClipboardData(const QByteArray& bytes, HexColumn column) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kBytesFormat, bytes);
    // The text alone would not bring back bytes from 0x80 up: 0xE9 becomes one character here, but
    // two bytes as UTF-8 when pasted.
    data->setText(column == HexColumn::Hex ? HexPairs(bytes) : QString::fromLatin1(bytes));
    return data;
}

// A text counts a byte for each UTF-16 unit: exact for ASCII, which is what large pastes hold; the
// paste itself measures the bytes it gets.
qsizetype ClipboardSizeEstimate(const QMimeData* data) {
    if (!data) return 0;
    if (data->hasFormat(kBytesFormat)) return data->data(kBytesFormat).size();
    return data->hasText() ? data->text().size() : 0;
}

std::optional<QByteArray> ClipboardBytes(const QMimeData* data, HexColumn column) {
    if (!data) return std::nullopt;
    if (data->hasFormat(kBytesFormat)) {
        QByteArray bytes = data->data(kBytesFormat);
        // An empty raw entry falls through to the text.
        if (!bytes.isEmpty()) return bytes;
    }
    if (!data->hasText()) return std::nullopt;
    const QString text = data->text();
    if (text.isEmpty()) return std::nullopt;
    // Text that fails to parse is still pasted. "AB" gives the single byte 0xAB in the hex column
    // but 0x41 0x42 in the text column.
    if (column == HexColumn::Hex) {
        if (std::optional<QByteArray> bytes = ParseHexPairs(text)) return bytes;
    }
    return text.toUtf8();
}

}  // namespace nibblestone
