/*
 * Maps offsets counted in code points onto Qt's UTF-16 strings, and cuts a line at grapheme, word
 * or sentence boundaries. The interface methods rest on BoundsAt, which a derived class supplies:
 * it gives the piece around an offset, and the pieces before and after are found by asking again
 * just outside those bounds.
 */
#include "platform/TextPieces.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace platform {
namespace {

// Boundary types other than word and sentence, line and paragraph among them, are cut as
// graphemes.
QTextBoundaryFinder::BoundaryType FinderType(QAccessible::TextBoundaryType boundaryType) {
    switch (boundaryType) {
        case QAccessible::WordBoundary:
            return QTextBoundaryFinder::Word;
        case QAccessible::SentenceBoundary:
            return QTextBoundaryFinder::Sentence;
        default:
            return QTextBoundaryFinder::Grapheme;
    }
}

// The index must lie inside text. In a string of "a", an emoji of two units and "b", the steps go
// 0, 1, 3, 4.
qsizetype NextIndex(const QString& text, qsizetype index) {
    return index + (text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1);
}

// The UTF-16 index of a count of characters into text.
qsizetype Utf16Index(const QString& text, int characters) {
    qsizetype index = 0;
    // Stops at the end of text, so a count that is too large gives text.size(); zero or less gives
    // 0.
    for (; characters > 0 && index < text.size(); --characters) index = NextIndex(text, index);
    return index;
}

// The end must not exceed text.size(), since NextIndex reads the unit at each index it is given.
int CharactersBefore(const QString& text, qsizetype utf16End) {
    int count = 0;
    for (qsizetype index = 0; index < utf16End; ++count) index = NextIndex(text, index);
    return count;
}

}  // namespace

QString CharacterSlice(const QString& text, int start, int end) {
    const qsizetype from = Utf16Index(text, start);
    return text.mid(from, Utf16Index(text, end) - from);
}

int CharacterLength(const QString& text) {
    return CharactersBefore(text, text.size());
}

std::pair<int, int> PieceOfLine(const QString& line, int offset, QAccessible::TextBoundaryType boundaryType) {
    const qsizetype at = Utf16Index(line, offset);
    if (at >= line.size()) return {offset, offset};
    QTextBoundaryFinder finder(FinderType(boundaryType), line);
    finder.setPosition(at);
    // An offset already on a boundary starts its own piece. In "ab cd" offset 3 gives [3, 5) and
    // offset 4 steps back to 3 for the same piece.
    const qsizetype start = finder.isAtBoundary() ? at : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    // Sets the finder on start again, as it may have run off the front while looking back.
    finder.setPosition(start);
    qsizetype end = finder.toNextBoundary();
    if (end < 0) end = line.size();
    return {CharactersBefore(line, start), CharactersBefore(line, end)};
}

QString CAccessibleTextPieces::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    BoundsAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString CAccessibleTextPieces::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    BoundsAt(offset, boundaryType, &start, &end);
    *startOffset = *endOffset = -1;
    // Nothing precedes the first piece, so both offsets stay -1.
    if (start <= 0) return {};
    // Bounds are half-open, so start - 1 is the last character of the piece before.
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString CAccessibleTextPieces::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    BoundsAt(offset, boundaryType, &start, &end);
    *startOffset = *endOffset = -1;
    // At the end of the text there is no next piece, and the offsets stay -1.
    if (end >= characterCount()) return {};
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

}  // namespace platform
