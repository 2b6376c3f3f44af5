#pragma once
// The List Explorer's three fixed tables: HTML tags (inserted around the selection), HTML
// character entities and character codes. Insert texts are Windows-1252 bytes; only the character
// codes 128 to 255 go beyond ASCII.
#include <QByteArray>
#include <QString>
#include <vector>

struct ListEntry {
    QString display;    // the row's text; a tab separates its columns
    QByteArray insert;  // what a double click inserts
};

// The tables, in the order of the list selector's entries.
enum ListTableId { LIST_HTML_TAGS = 0, LIST_HTML_ENTITIES = 1, LIST_ASCII_CODES = 2 };

// The rows of a table in table order; empty for an unknown table.
const std::vector<ListEntry>& GetListTable(int table);

// The character a Windows-1252 byte stands for (U+FFFD for the five bytes it leaves undefined).
char16_t Windows1252ToUnicode(unsigned char byte);

// The insert text for a document of any encoding, Ansi too (its code page is UTF-8): UTF-8, so a
// byte 128 to 255 becomes the character the table shows.
QByteArray ListInsertText(const QByteArray& insert);
