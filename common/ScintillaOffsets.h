#pragma once
// Character offsets of a view on the editing component, as assistive technology counts them (one
// for each character, whatever its UTF-8 length), read from the component's line character index so
// that no conversion counts from the start of the document. The index costs the component work at
// every change, so it is held only while something asks for offsets, and released when the screen
// reader stops.
#include <Qsci/qsciscintillabase.h>

namespace common {

class CScintillaOffsets {
public:
    explicit CScintillaOffsets(QsciScintillaBase& view) : m_view(view) {}

    // The character offset of a byte position.
    int OffsetOf(long position);
    // The byte position of a character offset, held to the document.
    long PositionOf(int offset);
    int CharacterCount();
    // The line a character offset lies on, and the offset a line starts at.
    long LineOf(int offset);
    int LineStart(long line);
    // Lets the document drop its index, unless another view still holds it.
    void Release();

private:
    void Hold();
    long Send(unsigned message, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintillaBase& m_view;
    // The document this view holds the index of; the component counts holders per document.
    long m_heldDocument = 0;
};

}  // namespace common
