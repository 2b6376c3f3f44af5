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

// The text at, before and after an offset, for accessible text objects that know the bounds of the
// piece an offset lies in.
class CAccessibleTextPieces : public QAccessibleTextInterface {
public:
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;

protected:
    // The piece that offset lies in, as character offsets [start, end).
    virtual void BoundsAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start,
                          int* end) const = 0;
};

}  // namespace platform
