/*
 * Converts between byte positions and character offsets one line at a time: the index gives the
 * offset at which the line starts, and characters are counted from there alone. Each conversion
 * first calls Hold, which makes sure that the current document has the index; Release gives it up
 * until the next conversion.
 */
#include "common/ScintillaOffsets.h"

#include <algorithm>

namespace common {
namespace {
using Sci = QsciScintillaBase;
// Counts code points, as SCI_COUNTCHARACTERS and SCI_POSITIONRELATIVE do; another unit would not
// add up with them.
constexpr unsigned long kIndex = Sci::SC_LINECHARACTERINDEX_UTF32;
}  // namespace

long CScintillaOffsets::Send(unsigned message, unsigned long wParam, long lParam) const {
    return m_view.SendScintilla(message, wParam, lParam);
}

void CScintillaOffsets::Hold() {
    const long document = Send(Sci::SCI_GETDOCPOINTER);
    // Allocating again for the same document would add a hold that the single release does not
    // undo.
    if (document == m_heldDocument && (Send(Sci::SCI_GETLINECHARACTERINDEX) & kIndex) != 0) return;
    // A document replaced under the view took its index with it.
    Send(Sci::SCI_ALLOCATELINECHARACTERINDEX, kIndex);
    m_heldDocument = document;
}

void CScintillaOffsets::Release() {
    // A document no longer in the view is only forgotten, as the message would reach the current
    // one.
    if (m_heldDocument != 0 && Send(Sci::SCI_GETDOCPOINTER) == m_heldDocument)
        Send(Sci::SCI_RELEASELINECHARACTERINDEX, kIndex);
    m_heldDocument = 0;
}

// For a line starting at byte 20 and offset 18, position 25 with one two-byte character between
// gives 18 + 4 = 22. Positions outside the document are clamped to its ends.
int CScintillaOffsets::OffsetOf(long position) {
    Hold();
    position = std::clamp(position, 0L, Send(Sci::SCI_GETLENGTH));
    const long line = Send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return static_cast<int>(Send(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kIndex) +
                            Send(Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(lineStart), position));
}

// The way back: offset 22 lies 4 characters into the line at offset 18, byte 20, which leads to
// byte 25.
long CScintillaOffsets::PositionOf(int offset) {
    Hold();
    if (offset <= 0) return 0;
    if (offset >= CharacterCount()) return Send(Sci::SCI_GETLENGTH);
    const long line = Send(Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset), kIndex);
    const long lineOffset = Send(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kIndex);
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return Send(Sci::SCI_POSITIONRELATIVE, static_cast<unsigned long>(lineStart), offset - lineOffset);
}

long CScintillaOffsets::LineOf(int offset) {
    Hold();
    return Send(Sci::SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(std::max(offset, 0)), kIndex);
}

int CScintillaOffsets::LineStart(long line) {
    Hold();
    return static_cast<int>(Send(Sci::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), kIndex));
}

int CScintillaOffsets::CharacterCount() {
    Hold();
    // The index has an entry for the end of the last line, which is the document's length in characters.
    return static_cast<int>(Send(Sci::SCI_INDEXPOSITIONFROMLINE,
                                 static_cast<unsigned long>(Send(Sci::SCI_GETLINECOUNT)), kIndex));
}

}  // namespace common
