/*
 * Turns any registry name into one without group separators and back again, and tells which
 * sections compare their value names by case.
 */
#include "common/RegistryNames.h"

namespace common {
namespace {

constexpr QChar kEscape = u'%';
constexpr const char* kDefaultValueName = "@";

bool NeedsEscape(QChar c) {
    return c == u'%' || c == u'/' || c == u'\\' || c == u'@';
}

// Returns -1 for a character that is not a hexadecimal digit, which UnescapeRegistryName uses to
// recognise a real escape.
int HexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return -1;
}

}  // namespace

QString EscapeRegistryName(const QString& name) {
    // A name that really is "@" becomes "%40", so a bare "@" can only stand for the empty name.
    if (name.isEmpty()) return QString::fromLatin1(kDefaultValueName);
    QString result;
    result.reserve(name.size());
    for (QChar c : name) {
        if (!NeedsEscape(c)) {
            result += c;
            continue;
        }
        result += kEscape;
        // Always two digits, as the reader expects: '/' is 0x2F and gives "%2F".
        result += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    }
    return result;
}

QString UnescapeRegistryName(const QString& escaped) {
    if (escaped == QLatin1String(kDefaultValueName)) return {};
    QString result;
    result.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        // A '%' without two hexadecimal digits after it is kept as it stands, so "50%" and "%zz"
        // come back unchanged.
        if (c == kEscape && i + 2 < escaped.size() && HexValue(escaped[i + 1]) >= 0 &&
            HexValue(escaped[i + 2]) >= 0) {
            result += QChar(HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2]));
            i += 2;
            continue;
        }
        result += c;
    }
    return result;
}

Qt::CaseSensitivity ValueNameCase(const QString& groupPath) {
    static const QString kPathKeyedSections[] = {QStringLiteral("BackupFolders")};
    for (const QString& section : kPathKeyedSections) {
        // The whole group path has to match, in either case of letters.
        if (groupPath.compare(section, Qt::CaseInsensitive) == 0) return Qt::CaseSensitive;
    }
    return Qt::CaseInsensitive;
}

}  // namespace common
