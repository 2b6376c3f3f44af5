#pragma once
// The accessible object of a view on the editing component: its text, caret and selection through
// Qt's accessible text interfaces, with character offsets from the component's line character index.
// It is the view's object whether or not a screen reader is running when it is first asked for, so
// a screen reader started later reads the text too; with none running it costs nothing.
#include <Qsci/qsciscintillabase.h>

#include <QAccessibleWidget>

#include "platform/TextPieces.h"

namespace common {

class CScintillaOffsets;

// Gives view this accessible object and the events that go with it; call from its constructor.
void UseScintillaAccessible(QsciScintillaBase& view);

class CScintillaAccessible : public QAccessibleWidget,
                             public platform::CAccessibleTextPieces,
                             public QAccessibleEditableTextInterface {
public:
    CScintillaAccessible(QsciScintillaBase& view, CScintillaOffsets& offsets);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    using QAccessibleWidget::text;

private:
    QsciScintillaBase& View() const;
    long Send(unsigned message, unsigned long wParam = 0, long lParam = 0) const;
    long PositionOf(int offset) const;
    int OffsetOf(long position) const;
    // The line holding offset, as character offsets [start, end) with its line end.
    void LineAt(int offset, int* start, int* end) const;
    // The piece of its line that offset lies in, for characters, words and sentences.
    void PieceAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start, int* end) const;
    void BoundsAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start,
                  int* end) const override;

    CScintillaOffsets& m_offsets;
};

}  // namespace common
