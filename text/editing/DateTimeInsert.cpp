/*
 * Formats the current date or time for the system locale and inserts it as UTF-8. The formatting
 * functions take the locale and value as arguments, so they do not depend on the clock.
 */
#include "text/editing/DateTimeInsert.h"

#include "text/editing/Snippet.h"

namespace editing {
namespace {

constexpr QChar kQuote = u'\'';
constexpr QChar kTimeZoneField = u't';

// The locale's long time format names the time zone as well; an inserted time has none.
QString WithoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar ch : format) {
        // Quotes are kept and a quoted 't' is literal text, so it stays. "HH:mm:ss t" becomes
        // "HH:mm:ss" once the blank left behind is trimmed.
        if (ch == kQuote) quoted = !quoted;
        if (!quoted && ch == kTimeZoneField) continue;
        result += ch;
    }
    return result.trimmed();
}

void InsertText(CMFCScintilla& editor, const QString& text) {
    if (text.isEmpty()) return;
    InsertSnippet(editor, text.toUtf8());
}

}  // namespace

QString FormatDateText(const QLocale& locale, const QDate& date) {
    return locale.toString(date, QLocale::ShortFormat);
}

QString FormatTimeText(const QLocale& locale, const QTime& time) {
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

void InsertDate(CMFCScintilla& editor) {
    InsertText(editor, FormatDateText(QLocale::system(), QDate::currentDate()));
}

void InsertTime(CMFCScintilla& editor) {
    InsertText(editor, FormatTimeText(QLocale::system(), QTime::currentTime()));
}

}  // namespace editing
