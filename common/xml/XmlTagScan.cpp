#include "common/xml/XmlTagScan.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxNameInMessage = 64;

// Walks the text's code units: markup that holds no start tag (comments, CDATA sections, processing
// instructions, declarations and end tags) is passed over; in a start tag each "=" outside a quoted
// value begins one attribute's value.
template <typename Units>
class CTagScanner {
public:
    CTagScanner(const Units& units, int maxAttributes) : m_units(units), m_max(maxAttributes) {}

    QString Find() {
        qsizetype i = 0;
        while (i < m_units.size()) {
            if (Take(i) != u'<') {
                ++i;
                continue;
            }
            if (StartsWith(i, "<!--"))
                i = SkipPast(i + 4, "-->");
            else if (StartsWith(i, "<![CDATA["))
                i = SkipPast(i + 9, "]]>");
            else if (StartsWith(i, "<?"))
                i = SkipPast(i + 2, "?>");
            else if (StartsWith(i, "<!") || StartsWith(i, "</"))
                i = SkipPast(i + 2, ">");
            else if (!ScanStartTag(i))
                return QStringLiteral("line %1: element '%2' has more than %3 attributes")
                    .arg(m_tagLine)
                    .arg(m_name)
                    .arg(m_max);
        }
        return {};
    }

private:
    // The unit at i, counting the lines it passes.
    char32_t Take(qsizetype i) {
        const char32_t unit = m_units.at(i);
        if (unit == u'\n') ++m_line;
        return unit;
    }
    bool StartsWith(qsizetype i, const char* text) const {
        for (; *text; ++text, ++i)
            if (i >= m_units.size() || m_units.at(i) != static_cast<unsigned char>(*text)) return false;
        return true;
    }
    qsizetype SkipPast(qsizetype i, const char* end) {
        for (; i < m_units.size(); ++i) {
            if (StartsWith(i, end)) return i + static_cast<qsizetype>(std::strlen(end));
            Take(i);
        }
        return i;
    }
    // From the "<" at i to the tag's end; i then follows it. False for a tag with too many.
    bool ScanStartTag(qsizetype& i) {
        m_tagLine = m_line;
        const qsizetype nameStart = ++i;
        while (i < m_units.size() && !IsNameEnd(m_units.at(i))) ++i;
        m_name = m_units.Text(nameStart, std::min(i - nameStart, qsizetype{kMaxNameInMessage}));
        int attributes = 0;
        char32_t quote = 0;
        for (; i < m_units.size(); ++i) {
            const char32_t unit = Take(i);
            if (quote) {
                if (unit == quote) quote = 0;
            } else if (unit == u'"' || unit == u'\'') {
                quote = unit;
            } else if (unit == u'=') {
                if (++attributes > m_max) return false;
            } else if (unit == u'>') {
                ++i;
                break;
            } else if (unit == u'<') {
                // Not well formed: the reader says so; the "<" may begin the next tag.
                break;
            }
        }
        return true;
    }
    static bool IsNameEnd(char32_t unit) {
        return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u'/' ||
               unit == u'>' || unit == u'=' || unit == u'<';
    }

    const Units& m_units;
    const int m_max;
    int m_line = 1;
    int m_tagLine = 1;
    QString m_name;
};

// Bytes of UTF-8 or an 8-bit set: the markup characters are single bytes that no other character
// contains.
struct ByteUnits {
    const QByteArray& bytes;
    qsizetype size() const { return bytes.size(); }
    char32_t at(qsizetype i) const { return static_cast<unsigned char>(bytes[i]); }
    QString Text(qsizetype from, qsizetype length) const {
        return QString::fromUtf8(bytes.constData() + from, length);
    }
};

struct Utf16Units {
    const char* data;
    qsizetype count;
    bool bigEndian;
    qsizetype size() const { return count; }
    char32_t at(qsizetype i) const {
        const char* unit = data + 2 * i;
        return bigEndian ? qFromBigEndian<quint16>(unit) : qFromLittleEndian<quint16>(unit);
    }
    QString Text(qsizetype from, qsizetype length) const {
        QString text;
        for (qsizetype i = from; i < from + length; ++i) text += QChar(static_cast<char16_t>(at(i)));
        return text;
    }
};

struct StringUnits {
    QStringView text;
    qsizetype size() const { return text.size(); }
    char32_t at(qsizetype i) const { return text[i].unicode(); }
    QString Text(qsizetype from, qsizetype length) const { return text.mid(from, length).toString(); }
};

template <typename Units>
QString Scan(const Units& units, int maxAttributes) {
    return CTagScanner<Units>(units, maxAttributes).Find();
}

}  // namespace

// UTF-16 shows by its byte-order mark, or by a first "<" with a zero byte beside it.
QString FindCrowdedStartTag(const QByteArray& bytes, int maxAttributes) {
    if (maxAttributes <= 0) return {};
    const auto byte = [&bytes](qsizetype i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 256;
    };
    const bool little = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == '<' && byte(1) == 0);
    const bool big = (byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0 && byte(1) == '<');
    if (little || big) return Scan(Utf16Units{bytes.constData(), bytes.size() / 2, big}, maxAttributes);
    return Scan(ByteUnits{bytes}, maxAttributes);
}

QString FindCrowdedStartTag(QStringView text, int maxAttributes) {
    if (maxAttributes <= 0) return {};
    return Scan(StringUnits{text}, maxAttributes);
}
