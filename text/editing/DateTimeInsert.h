#pragma once
// Edit > Insert > Date and Time: the current date or time in the system locale's own formats,
// inserted as a snippet (so it replaces a selection).
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

#include "text/core/MFCScintilla.h"

namespace editing {

// The locale's short date.
QString FormatDateText(const QLocale& locale, const QDate& date);
// The locale's time with seconds, without a time zone.
QString FormatTimeText(const QLocale& locale, const QTime& time);

// Nothing is inserted when the text comes out empty.
void InsertDate(CMFCScintilla& editor);
void InsertTime(CMFCScintilla& editor);

}  // namespace editing
