#pragma once
// Pieces of a line of text as assistive technology asks for them: characters, words and sentences,
// with offsets that count characters (code points), not UTF-16 units. The accessible objects of the
// text views read their text a line at a time and cut it here.
#include <QAccessible>
#include <QString>
#include <utility>

namespace platform {

// The characters [start, end) of text.
QString CharacterSlice(const QString& text, int start, int end);
int CharacterLength(const QString& text);
// The piece of line that holds the character at offset, as character offsets [first, second) into
// line; empty at the line's end.
std::pair<int, int> PieceOfLine(const QString& line, int offset, QAccessible::TextBoundaryType boundaryType);

}  // namespace platform
